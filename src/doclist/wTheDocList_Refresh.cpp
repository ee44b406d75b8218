// What the window shows of its state: the buttons' states, the document
// count, the counter fields and the theme.

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/CC1Button.h"
#include "controls/PrefModule.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "windowkit/CounterField.h"
#include "windowkit/DocListContent.h"

#include <QLabel>
#include <QLineEdit>

void wTheDocList::UpdateButtons() {
    const int rows = docLB_->rowCount();
    const int selected = ListIndex();
    const QString noun = rows <= 1 ? Strings::kDocument() : Strings::kDocuments();
    labelNbDoc_->setText(QString::number(rows) + QLatin1Char(' ') + noun);
    if (RunInProgress())
        return; // the run's guard keeps every button off
    ccAdd_->Enable(true);
    ccRemove_->Enable(selected >= 0);
    ccExtraire_->Enable(selected >= 0);
    for (CC1Button* button : {ccTampon_, ccSave_, ccApply_})
        button->Enable(rows >= 1);
    for (CC1Button* button : {ccFusion_, ccFusionIndex_})
        button->Enable(rows >= 2);
}

void wTheDocList::UpdateTF() {
    const bool shown = state_.Pref_DisplayCounterPrefixAndSuffix;
    tfPrefix_->setVisible(shown);
    tfSuffix_->setVisible(shown);
    counterField_->Fit(); // the suffix beside it takes or frees its room
}

void wTheDocList::UpdateTFCounter() {
    counterField_->Show();
}

void wTheDocList::GetStatusWidth() {
    StatutWidth = docLB_->width() - 70;
    docLB_->viewport()->update();
}

void wTheDocList::UpdateAll() {
    PrefModule::UpdateBackDrop(content_);
    PrefModule::UpdateControlInWindow(this);
}
