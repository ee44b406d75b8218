// The output choices of the stamp-and-split window: which check box enables
// which field, when the Save button may be pressed, and the numbering mode.
// A handler runs when its control's value changes, whether the user or the
// program changed it, and never when the value stays.

#include "common/ProgramState.h"
#include "tools/wStampSplit.h"

#include "controls/BevelButton.h"
#include "controls/DesignControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTreeWidget>

void wStampSplit::BindControls() {
    connect(tfDocNumber_, &QLineEdit::textChanged, this, [this] { TFDocNumber_TextChange(); });
    const QList<std::pair<QCheckBox*, void (wStampSplit::*)()>> boxes = {
        {cbUseStampCounter_, &wStampSplit::CBUseStampCounter_Action},
        {cbGenerateAllFiles_, &wStampSplit::CBGenerateAllFiles_Action},
        {cbTxt_, &wStampSplit::CBTxt_Action},
        {cbBCP_, &wStampSplit::CBBCP_Action},
        {cbRTF_, &wStampSplit::CBRTF_Action},
        {cbNumberPages_, &wStampSplit::CBNumberPages_Action},
        {cbGenerateDoc_, &wStampSplit::CBGenerateDoc_Action}};
    for (const auto& [box, handler] : boxes)
        connect(box, &QCheckBox::toggled, this, [this, handler = handler] { (this->*handler)(); });
    connect(lbTitle_, &QTreeWidget::itemSelectionChanged, this, [this] { LBTitle_Change(); });
    connect(lbTitle_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!filling_ && column == ColTitle)
            LBTitle_CellLostFocus(lbTitle_->indexOfTopLevelItem(item), column);
    });
    connect(bSave_, &QToolButton::clicked, this, [this] { bSave_Action(); });
}

void wStampSplit::UpdateCB() {
    cbUseStampCounter_->setChecked(app_.Pref_UseStampCounter);
}

void wStampSplit::HandlebSave() {
    bSave_->setEnabled(cbGenerateAllFiles_->isChecked() || cbGenerateDoc_->isChecked() ||
                       cbBCP_->isChecked() || cbTxt_->isChecked());
    bSave_->update();
}

void wStampSplit::TFDocNumber_TextChange() {
    ComputeDocNumber();
}

void wStampSplit::CBUseStampCounter_Action() {
    tfDocNumber_->setEnabled(!cbUseStampCounter_->isChecked());
    ComputeDocNumber();
}

void wStampSplit::CBGenerateDoc_Action() {
    const bool ticked = cbGenerateDoc_->isChecked();
    tfDocName_->setEnabled(ticked);
    if (!ticked)
        tfDocName_->clear();
    // Unticked, the box keeps its value and the numbering its mode.
    cbUseStampCounter_->setEnabled(ticked);
    HandleDocName();
    HandlebSave();
}

void wStampSplit::CBRTF_Action() {
    const bool ticked = cbRTF_->isChecked();
    tfDocName_->setEnabled(ticked);
    if (!ticked)
        tfDocName_->clear();
    HandleDocName();
}

void wStampSplit::CBBCP_Action() {
    const bool ticked = cbBCP_->isChecked();
    // CBRTF keeps its value while it is disabled.
    DesignControls::SetEnabled(
        {cbRTF_, tfAffaire_, tfNumDos_, tfJuridiction_, tfResponsable_, tfDestinataire_, tfDate_},
        ticked);
    HandlebSave();
}

void wStampSplit::CBGenerateAllFiles_Action() {
    HandlebSave();
}

void wStampSplit::CBTxt_Action() {
    HandlebSave();
}

void wStampSplit::CBNumberPages_Action() {
    // The splitting run reads the box.
}
