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
    connect(TFDocNumber(), &QLineEdit::textChanged, this, [this] { TFDocNumber_TextChange(); });
    const QList<std::pair<QCheckBox*, void (wStampSplit::*)()>> boxes = {
        {CBUseStampCounter(), &wStampSplit::CBUseStampCounter_Action},
        {CBGenerateAllFiles(), &wStampSplit::CBGenerateAllFiles_Action},
        {CBTxt(), &wStampSplit::CBTxt_Action},
        {CBBCP(), &wStampSplit::CBBCP_Action},
        {CBRTF(), &wStampSplit::CBRTF_Action},
        {CBNumberPages(), &wStampSplit::CBNumberPages_Action},
        {CBGenerateDoc(), &wStampSplit::CBGenerateDoc_Action}};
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
    stampCounterShown_ = app_.Pref_UseStampCounter;
    CBUseStampCounter()->setChecked(app_.Pref_UseStampCounter);
}

void wStampSplit::HandlebSave() {
    bSave_->setEnabled(form_->AnyOutputTicked());
    bSave_->update();
}

void wStampSplit::TFDocNumber_TextChange() {
    ComputeDocNumber();
}

void wStampSplit::CBUseStampCounter_Action() {
    TFDocNumber()->setEnabled(!CBUseStampCounter()->isChecked());
    ComputeDocNumber();
}

void wStampSplit::CBGenerateDoc_Action() {
    const bool ticked = CBGenerateDoc()->isChecked();
    TFDocName()->setEnabled(ticked);
    if (!ticked)
        TFDocName()->clear();
    // Unticked, the box keeps its value and the numbering its mode.
    CBUseStampCounter()->setEnabled(ticked);
    HandleDocName();
    HandlebSave();
}

void wStampSplit::CBRTF_Action() {
    const bool ticked = CBRTF()->isChecked();
    TFDocName()->setEnabled(ticked);
    if (!ticked)
        TFDocName()->clear();
    HandleDocName();
}

void wStampSplit::CBBCP_Action() {
    // CBRTF keeps its value while it is disabled.
    form_->EnableListFields();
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
