#pragma once

// The stamp-and-split window: it serves one document window, of which it is a
// floating window (the document window owns it and closes it when it
// closes). It lists the document's groups of placed stamps as numbered
// pieces (number, first page, last page, title), lets the user choose the
// numbering (from a typed first number, or the stamps' own counters), the
// combined document's name, the outputs of a split and the documents list's
// header fields, writes edited titles back into the stamps, and starts the
// split with its Save button. Its output choices are kept in the
// preferences from one window to the next.
//
// The document window hands its groups to HandleStampAnSplitWIndow, which
// makes the window the first time and refreshes it on every call.
//
// Bodies, by concern:
//   wStampSplit.cpp           lifecycle: making, placing, open, activate,
//                             close, the document window's hand-off
//   wStampSplit_Controls.cpp  the controls with their design values (the
//                             options in one IndexOptionsForm), anchors
//   wStampSplit_Pieces.cpp    the pieces list, its numbering, the combined
//                             name, the title write-back and key filter
//   wStampSplit_Options.cpp   the output check boxes, the Save button's state
//   wStampSplit_Run.cpp       the Save button's run: the choices read, the
//                             external link, the destination folder and
//                             the progress window around the widget-free
//                             run of StampSplitRun.h

#include "windowkit/Anchors.h"
#include "windowkit/IndexOptionsForm.h"

#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct ProgramState;
class BevelButton;
class RunTargets;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;
class WaitScope;
class wMain;
struct StampGroups;
namespace StampSplitRun {
struct Choices;
}

class wStampSplit : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kDesignSize{635, 714};
    static constexpr QSize kMinimumSize{520, 200};
    static constexpr QSize kMaximumSize{2000, 1000};
    // Columns of LBTitle.
    enum Column { ColNumber = 0, ColFrom = 1, ColTo = 2, ColTitle = 3 };

    // Binds the window to its document window and places it beside it (or
    // over it when there is no room); the window is then open.
    wStampSplit(ProgramState& app, wMain& caller);
    ~wStampSplit() override;

    // The document window's hand-off: makes its window the first time (when
    // `show`), refills the pieces from `groups`, shows the window, rebuilds
    // the name and opens the last row's title for editing. Without `show`, only
    // an open window is refreshed.
    static void HandleStampAnSplitWIndow(ProgramState& app, wMain& caller,
                                         const StampGroups& groups, bool show = true);
    // The open stamp-and-split window of a document window; nullptr when none.
    static wStampSplit* MyStampAndSplitWindow(const wMain& caller);

    // ---- Properties
    QPointer<wMain> WCaller;
    bool UpdateLB = false;
    QImage BackDropPic;

    // ---- Controls (the options are the form's)
    QGroupBox* GroupBox2() const { return form_->GroupBox2(); }
    QLabel* LDocNumber() const { return form_->LDocNumber(); }
    QLineEdit* TFDocNumber() const { return form_->TFDocNumber(); }
    QCheckBox* CBUseStampCounter() const { return form_->CBUseStampCounter(); }
    QLabel* LOr() const { return form_->LOr(); }
    QLabel* LDocName() const { return form_->LDocName(); }
    QLineEdit* TFDocName() const { return form_->TFDocName(); }
    QTreeWidget* LBTitle() const { return lbTitle_; }
    BevelButton* bSave() const { return bSave_; }
    QCheckBox* CBGenerateAllFiles() const { return form_->CBGenerateAllFiles(); }
    QGroupBox* GroupBox3() const { return form_->GroupBox3(); }
    QGroupBox* GroupBox4() const { return form_->ListFrame(); }
    QCheckBox* CBTxt() const { return form_->CBTxt(); }
    QCheckBox* CBBCP() const { return form_->CBBCP(); }
    QCheckBox* CBRTF() const { return form_->CBRTF(); }
    QLabel* LJuridiction() const { return form_->LJuridiction(); }
    QLabel* LNumDossier() const { return form_->LNumDossier(); }
    QLabel* LAffaire() const { return form_->LAffaire(); }
    QLabel* LDate() const { return form_->LDate(); }
    QLabel* LDesti() const { return form_->LDesti(); }
    QLabel* LResponsable() const { return form_->LResponsable(); }
    QLineEdit* TFDate() const { return form_->TFDate(); }
    QLineEdit* TFJuridiction() const { return form_->TFJuridiction(); }
    QLineEdit* TFNumDos() const { return form_->TFNumDos(); }
    QLineEdit* TFDestinataire() const { return form_->TFDestinataire(); }
    QLineEdit* TFResponsable() const { return form_->TFResponsable(); }
    QLineEdit* TFAffaire() const { return form_->TFAffaire(); }
    QCheckBox* CBNumberPages() const { return form_->CBNumberPages(); }
    QCheckBox* CBGenerateDoc() const { return form_->CBGenerateDoc(); }

    // ---- Events (wStampSplit.cpp)
    void Event_Open();
    void Event_Activate();
    void Event_Close();
    // Where the window goes beside a document window of frame `caller` on a
    // screen whose free area is `screen`: 12 points to its right and 60
    // lower when the window fits there; nothing when it does not.
    static std::optional<QPoint> PlaceBeside(const QRect& caller, QSize window,
                                             const QRect& screen);

    // ---- Pieces (wStampSplit_Pieces.cpp)
    // Empties, refills and numbers LBTitle from the document's groups.
    void ComputeDocNumber();
    void FillPieces(const StampGroups& groups);
    // Rebuilds TFDocName from the first and last piece numbers.
    void HandleDocName();
    // The combined name for the first and last piece numbers as the list
    // shows them: "Documents n° 3 à 5", or "Document n° 7" when both read
    // the same; `word` is the localized "Document".
    static QString CombinedName(const QString& first, const QString& last, const QString& word);
    // The text without the characters a file name must not hold.
    static QString WithoutFileNameCharacters(const QString& text);
    static bool IsFileNameCharacter(QChar c);
    void LBTitle_CellLostFocus(int row, int column);
    void LBTitle_Change();

    // ---- Options (wStampSplit_Options.cpp)
    // The numbering box takes the preference "Use Stamp Counter by default"
    // (the window's opening, a change of the preferences); an activation
    // applies the preference only when it changed since.
    void UpdateCB();
    void HandlebSave();
    void TFDocNumber_TextChange();
    void CBUseStampCounter_Action();
    void CBGenerateDoc_Action();
    void CBRTF_Action();
    void CBBCP_Action();
    void CBGenerateAllFiles_Action();
    void CBTxt_Action();
    void CBNumberPages_Action();

    // ---- Run (wStampSplit_Run.cpp)
    void bSave_Action();
    // Starts a split from the Save button: the choices are read first, then
    // the external link's first step, the destination folder and the run
    // under its progress window.
    void SplittingThreadLaunch();
    // The window's choices as one value, as the run reads them.
    StampSplitRun::Choices ReadChoices() const;
    // The external link's first step: the user ticks which of the run's
    // outputs to hand on (nothing when the link is off).
    void HandleExternalLink(const StampSplitRun::Choices& choices);
    // The run into `folder`, begun as `targets`, its outputs handed to the
    // link afterwards.
    void SplitDoc(WaitScope& wait, const QString& folder, const StampSplitRun::Choices& choices,
                  RunTargets targets);
    // The files no run of this window writes over: the document split and
    // the files of every document window.
    QStringList KeptDocuments() const;
    // The external link's second step: the ticked files among those this run
    // wrote (`written`) handed over, the progress window closed first.
    void DoExternalLink(const QString& folder, WaitScope& wait, const QStringList& written);
    // The external link's close step: logged, both lists emptied.
    void CloseExternalLink();
    // The folder a run writes into: the fixed output folder of the
    // preferences (cleared first of what earlier runs wrote there, the
    // other files that stay given in `staying`) or the one the user
    // chooses; empty when there is none (told) or the user cancelled.
    QString DestinationFolder(QStringList* staying = nullptr);
    // Hook: the folder-selection dialog (tests replace it); empty on Cancel.
    std::function<QString()> ChooseDestinationFolder;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // wStampSplit_Controls.cpp
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void CreatePiecesList();
    static IndexOptionsForm::Design FormDesign();
    void BindControls();
    void AnchorControls();
    void SetTabOrder();
    // wStampSplit.cpp
    void WritePreferences();
    // wStampSplit_Pieces.cpp
    void OpenLastTitle();

    ProgramState& app_;
    std::unique_ptr<Anchors> anchors_;
    bool closed_ = false;
    bool filling_ = false;
    bool running_ = false;
    bool stampCounterShown_ = false; // the preference the numbering box last took

    IndexOptionsForm* form_ = nullptr;
    QTreeWidget* lbTitle_ = nullptr;
    BevelButton* bSave_ = nullptr;
};
