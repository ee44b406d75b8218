#pragma once

// The merge-and-index window: opened from the document list, window-modal
// over it, for one merge-and-index run. It numbers the listed documents as
// pieces (one row per listed document, numbered from a typed first number or
// from the list's counter), names the merged document from the first and
// last numbers, offers the outputs (a file per piece, page numbers, the
// merged document, the documents list as RTF and as text, and the header
// fields of the personalised list), and with Save hands the whole run, as
// one IndexChoices value, to the document list's IndexDoc; then it hands the
// files the run wrote to the external link and closes.
//
// Bodies, by concern:
//   wIndex.cpp            lifecycle: making, open, activate, close, backdrop
//   wIndex_Controls.cpp   the 30 controls at their design places (the
//                         options in one IndexOptionsForm), anchors, tab
//                         order, bindings
//   wIndex_Numbering.cpp  the pieces list, its numbering, the merged name,
//                         the Save button's state and the options' handlers
//   wIndex_Save.cpp       Save: the choices read, the external link, the
//                         destination folder and the run

#include "doclist/IndexChoices.h"
#include "windowkit/IndexOptionsForm.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <functional>
#include <memory>

class Anchors;
class BevelButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class WaitScope;
class wTheDocList;
struct Prefs;
struct ProgramState;

class wIndex : public QDialog {
    Q_OBJECT

public:
    static constexpr QSize kDesignSize{635, 706};
    static constexpr QSize kMinimumSize{635, 700};
    static constexpr QSize kMaximumSize{32000, 32000};
    // Columns of LBTitle.
    enum Column { ColNumber = 0, ColFrom = 1, ColTo = 2, ColTitle = 3 };

    // Builds the window over `list` and opens it (Event_Open); the caller
    // shows it (exec()).
    explicit wIndex(wTheDocList& list);
    ~wIndex() override;

    // The document list's merge-and-index button: the window, window-modal
    // over the list, until it closes.
    static void CCFusionIndex_Action(wTheDocList& list);

    // ---- Properties
    QPointer<wTheDocList> CallingWindow;
    // The program state of the list that opened the window; it outlives
    // the window even when the list goes first.
    ProgramState& state_;
    bool UpdateLB = false;
    QImage BackDropPic;

    // ---- Controls (the options are the form's)
    QGroupBox* GroupBox3() const { return form_->GroupBox3(); }
    QGroupBox* GroupBox1() const { return form_->ListFrame(); }
    QLabel* LDate() const { return form_->LDate(); }
    QLabel* LDesti() const { return form_->LDesti(); }
    QLabel* LResponsable() const { return form_->LResponsable(); }
    QLabel* LJuridiction() const { return form_->LJuridiction(); }
    QLabel* LNumDossier() const { return form_->LNumDossier(); }
    QLabel* LAffaire() const { return form_->LAffaire(); }
    QLineEdit* TFDate() const { return tfDate_; }
    QLineEdit* TFDestinataire() const { return tfDestinataire_; }
    QLineEdit* TFResponsable() const { return tfResponsable_; }
    QLineEdit* TFJuridiction() const { return tfJuridiction_; }
    QLineEdit* TFNumDos() const { return tfNumDos_; }
    QLineEdit* TFAffaire() const { return tfAffaire_; }
    QCheckBox* CBTxt() const { return cbTxt_; }
    QCheckBox* CBBCP() const { return cbBCP_; }
    QCheckBox* CBRTF() const { return cbRTF_; }
    BevelButton* bSave() const { return bSave_; }
    QGroupBox* GroupBox2() const { return form_->GroupBox2(); }
    QLabel* LDocNumber() const { return form_->LDocNumber(); }
    QLineEdit* TFDocNumber() const { return tfDocNumber_; }
    QCheckBox* CBUseStampCounter() const { return cbUseStampCounter_; }
    QLabel* LOr() const { return form_->LOr(); }
    QLabel* LDocName() const { return form_->LDocName(); }
    QLineEdit* TFDocName() const { return tfDocName_; }
    QTreeWidget* LBTitle() const { return lbTitle_; }
    BevelButton* BtnCancel() const { return btnCancel_; }
    QCheckBox* CBNumberPages() const { return form_->CBNumberPages(); }
    QCheckBox* CBGenerateAllFiles() const { return cbGenerateAllFiles_; }
    QCheckBox* CBGenerateDoc() const { return cbGenerateDoc_; }

    // ---- Events (wIndex.cpp)
    void Event_Open();
    void Event_Activate();
    void Event_Close();

    // ---- Numbering and options (wIndex_Numbering.cpp)
    // Renumbers the pieces from the counter field or the typed number.
    void ComputeLB();
    // "Documents n° <first> à <last>" into TFDocName.
    void ComputeTextName();
    // Save only while an output is ticked.
    void HandlebSave();
    void CBTxt_Action();
    void CBBCP_Action();
    void TFDocNumber_TextChange();
    void CBUseStampCounter_Action();
    void LBTitle_Change();
    void BtnCancel_Action();
    void CBGenerateAllFiles_Action();
    void CBGenerateDoc_Action();
    // The merged name for the first and last piece numbers.
    static QString MergedName(const QString& first, const QString& last, const QString& word);

    // ---- Save (wIndex_Save.cpp)
    void bSave_Action();
    // The window's choices as one value, as the run reads them.
    IndexChoices ReadChoices() const;
    // The names of the files the run will write, in the order the external
    // link offers them: the pieces, the styled list, the text list, the
    // merged document.
    static QStringList OutputNames(const ProgramState& state, const IndexChoices& choices);
    // The external link's first step: the user ticks which outputs to hand
    // on (nothing when the link is off).
    void HandleExternalLink(const IndexChoices& choices);
    // The second step: the ticked files among those the run wrote handed
    // over, then the link closed.
    void DoExternalLink(const QString& folder, WaitScope& wait, const QStringList& written);
    void CloseExternalLink();
    // Hook: the folder-selection dialog (tests replace it); empty on Cancel.
    std::function<QString()> ChooseDestinationFolder;

    // Every way the window closes (Cancel, the close button, a Save's end)
    // runs Event_Close once.
    void done(int result) override;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // wIndex_Controls.cpp
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void CreatePiecesList();
    static IndexOptionsForm::Design FormDesign();
    void TakeFormControls();
    void AnchorControls();
    void SetTabOrder();
    void BindControls();
    BevelButton* MakeButton(const QString& name, const QRect& geometry, const QString& text);
    // wIndex_Numbering.cpp
    void FillPieces();

    std::unique_ptr<Anchors> anchors_;
    bool closed_ = false;

    IndexOptionsForm* form_ = nullptr;
    // The form's controls that the numbering and the options' handlers reach.
    QCheckBox* cbBCP_ = nullptr;
    QCheckBox* cbGenerateAllFiles_ = nullptr;
    QCheckBox* cbGenerateDoc_ = nullptr;
    QCheckBox* cbRTF_ = nullptr;
    QCheckBox* cbTxt_ = nullptr;
    QCheckBox* cbUseStampCounter_ = nullptr;
    QLineEdit* tfAffaire_ = nullptr;
    QLineEdit* tfDate_ = nullptr;
    QLineEdit* tfDestinataire_ = nullptr;
    QLineEdit* tfDocName_ = nullptr;
    QLineEdit* tfDocNumber_ = nullptr;
    QLineEdit* tfJuridiction_ = nullptr;
    QLineEdit* tfNumDos_ = nullptr;
    QLineEdit* tfResponsable_ = nullptr;
    BevelButton* bSave_ = nullptr;
    QTreeWidget* lbTitle_ = nullptr;
    BevelButton* btnCancel_ = nullptr;
};
