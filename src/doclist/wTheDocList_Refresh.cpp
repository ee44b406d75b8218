// What the window shows of its state: the buttons' states, the document
// count, the counter fields and the theme.

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/CC1Button.h"
#include "controls/PrefModule.h"
#include "core/AppPrefs.h"
#include "doclist/DocLB.h"
#include "doclist/DocListContent.h"
#include "doclist/wTheDocList.h"

#include <QLabel>
#include <QLineEdit>

void wTheDocList::UpdateButtons() {
    const int rows = docLB_->rowCount();
    // Adding is always possible; everything else needs a document.
    for (CC1Button* button : BarButtons())
        button->Enable(button == ccAdd_ || rows > 0);
    const QString noun = rows <= 1 ? Strings::kDocument() : Strings::kDocuments();
    labelNbDoc_->setText(QString::number(rows) + QLatin1Char(' ') + noun);
}

void wTheDocList::UpdateTF() {
    const bool shown = CurrentApp().Pref_DisplayCounterPrefixAndSuffix;
    tfPrefix_->setVisible(shown);
    tfSuffix_->setVisible(shown);
}

void wTheDocList::UpdateTFCounter() {
    tfCounter_->setText(QString::number(CurrentApp().Pref_Counter));
}

void wTheDocList::GetStatusWidth() {
    StatutWidth = docLB_->width() - 70;
    docLB_->viewport()->update();
}

void wTheDocList::UpdateAll() {
    PrefModule::UpdateBackDrop(content_);
    PrefModule::UpdateControlInWindow(this);
}
