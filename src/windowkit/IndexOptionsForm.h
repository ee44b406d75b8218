#pragma once

// The options of a run that numbers documents as pieces, as the
// merge-and-index and the stamp-and-split windows both offer them: the
// outputs (a file per piece, page numbers, the combined document), the
// numbering (a typed first number or the stamps' counter) with the combined
// document's name, and the documents list (as RTF, as text, personalised with
// its six header fields). One form, laid over its window at the window's
// design places: each window keeps its own geometry (Design), its own handlers
// and its accessors, which reach the controls here by their names.
//
// The form is a transparent child of its window at its top left, as wide as
// the window; the controls that follow the right edge (the first number, the
// name) follow the form's, which follows the window's. The group boxes are
// frames drawn under the controls they gather, all children of the form.

#include "document/DocumentsList.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

class Anchors;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

class IndexOptionsForm : public QWidget {
    Q_OBJECT

public:
    // The form's size and every control's rectangle, in the window's design
    // coordinates.
    struct Design {
        QSize size;
        QRect groupBox2, lDocNumber, tfDocNumber, cbUseStampCounter, lOr, lDocName, tfDocName;
        QRect cbGenerateAllFiles, cbNumberPages, cbGenerateDoc;
        QRect groupBox3, listFrame, cbTxt, cbBCP, cbRTF;
        QRect lAffaire, lNumDossier, lJuridiction, lResponsable, lDesti, lDate;
        QRect tfAffaire, tfNumDos, tfJuridiction, tfResponsable, tfDestinataire, tfDate;
        // The frame around the header fields: its object name and caption.
        QString listFrameName;
        QString listFrameTitle;
        // The numbering's frame and the fields' frame in the design's small
        // font (else in the window's own).
        bool framesInDesignFont = true;
    };

    IndexOptionsForm(QWidget* window, const Design& design);
    ~IndexOptionsForm() override;

    // ---- Controls
    QGroupBox* GroupBox2() const { return groupBox2_; }
    QLabel* LDocNumber() const { return lDocNumber_; }
    QLineEdit* TFDocNumber() const { return tfDocNumber_; }
    QCheckBox* CBUseStampCounter() const { return cbUseStampCounter_; }
    QLabel* LOr() const { return lOr_; }
    QLabel* LDocName() const { return lDocName_; }
    QLineEdit* TFDocName() const { return tfDocName_; }
    QCheckBox* CBGenerateAllFiles() const { return cbGenerateAllFiles_; }
    QCheckBox* CBNumberPages() const { return cbNumberPages_; }
    QCheckBox* CBGenerateDoc() const { return cbGenerateDoc_; }
    QGroupBox* GroupBox3() const { return groupBox3_; }
    QGroupBox* ListFrame() const { return listFrame_; }
    QCheckBox* CBTxt() const { return cbTxt_; }
    QCheckBox* CBBCP() const { return cbBCP_; }
    QCheckBox* CBRTF() const { return cbRTF_; }
    QLabel* LAffaire() const { return lAffaire_; }
    QLabel* LNumDossier() const { return lNumDossier_; }
    QLabel* LJuridiction() const { return lJuridiction_; }
    QLabel* LResponsable() const { return lResponsable_; }
    QLabel* LDesti() const { return lDesti_; }
    QLabel* LDate() const { return lDate_; }
    QLineEdit* TFAffaire() const { return tfAffaire_; }
    QLineEdit* TFNumDos() const { return tfNumDos_; }
    QLineEdit* TFJuridiction() const { return tfJuridiction_; }
    QLineEdit* TFResponsable() const { return tfResponsable_; }
    QLineEdit* TFDestinataire() const { return tfDestinataire_; }
    QLineEdit* TFDate() const { return tfDate_; }

    // The last control of the form's tab order, after which a window puts
    // its own.
    QWidget* LastInTabOrder() const;

    // Whether an output is ticked (a file per piece, the combined document,
    // a documents list); the personalisation and the page numbers are none.
    bool AnyOutputTicked() const;
    // The documents list's box enables its personalisation and its header
    // fields; each keeps its value while disabled, the labels stay as they
    // are.
    void EnableListFields();
    // The documents lists ticked, and the header fields as typed.
    DocumentsList::Forms Lists() const;
    DocumentsList::Header Header() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void CreateNumbering(const Design& design);
    void CreateList(const Design& design);
    void CreateHeaderFields(const Design& design);
    QGroupBox* MakeFrame(const QString& name, const QRect& geometry, const QString& title,
                         bool designFont);
    void AnchorControls(const Design& design);
    void SetTabOrder();

    std::unique_ptr<Anchors> anchors_;

    QGroupBox* groupBox2_ = nullptr;
    QLabel* lDocNumber_ = nullptr;
    QLineEdit* tfDocNumber_ = nullptr;
    QCheckBox* cbUseStampCounter_ = nullptr;
    QLabel* lOr_ = nullptr;
    QLabel* lDocName_ = nullptr;
    QLineEdit* tfDocName_ = nullptr;
    QCheckBox* cbGenerateAllFiles_ = nullptr;
    QCheckBox* cbNumberPages_ = nullptr;
    QCheckBox* cbGenerateDoc_ = nullptr;
    QGroupBox* groupBox3_ = nullptr;
    QGroupBox* listFrame_ = nullptr;
    QCheckBox* cbTxt_ = nullptr;
    QCheckBox* cbBCP_ = nullptr;
    QCheckBox* cbRTF_ = nullptr;
    QLabel* lAffaire_ = nullptr;
    QLabel* lNumDossier_ = nullptr;
    QLabel* lJuridiction_ = nullptr;
    QLabel* lResponsable_ = nullptr;
    QLabel* lDesti_ = nullptr;
    QLabel* lDate_ = nullptr;
    QLineEdit* tfAffaire_ = nullptr;
    QLineEdit* tfNumDos_ = nullptr;
    QLineEdit* tfJuridiction_ = nullptr;
    QLineEdit* tfResponsable_ = nullptr;
    QLineEdit* tfDestinataire_ = nullptr;
    QLineEdit* tfDate_ = nullptr;
};
