// The window's appearance and toolbar state, kept in step with the theme and
// the document: the backdrop and control styling, the following-pages and
// delete-page buttons, the prefix and suffix fields, and the two document
// queries they rest on.

#include "common/ProgramState.h"
#include "controls/CC1Button.h"
#include "controls/PrefModule.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "pageview/CCVavUdo.h"
#include "windowkit/CounterField.h"
#include "windowkit/DocListContent.h"

#include <QLabel>
#include <QLineEdit>

void wMain::UpdateAll() {
    PrefModule::UpdateBackDrop(content_);
    PrefModule::UpdateControlInWindow(this);
    // The theme's font may be wider than the design's: a label grows to show
    // its whole text, never shrinks below its design width.
    for (QLabel* label : {LCompteur, LPage})
        label->resize(std::max(54, label->sizeHint().width()), label->height());
    // The theme colours labels for the light backdrop; these stand on the
    // dark toolbar and take the toolbar buttons' caption colour instead.
    for (QLabel* label : {LCompteur, LPage, LabelTotPage1}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, PrefModule::ButtonTextColor);
        label->setPalette(palette);
    }
    CCTamponMultiple->Enable(GetNumberOfStampsInDoc() != 0);
    // The page shown is the one reloaded, never page 1 under page k's stamps.
    if (view_ && view_->CurrentPage() >= 0)
        view_->MacLoadPage(view_->CurrentPage(), 0);
}

void wMain::UpdateButtons() {
    UpdateTamponMultiple();
    CCDeletePage->Enable(doc_->pageCount() != 1);
    // Printing and the information window are always at hand; the Index
    // button waits for the stamp-and-split window.
    CCPrint->Enable(true);
    CCInfos->Enable(true);
    CCIndex->Enable(static_cast<bool>(ShowStampAndSplit));
}

void wMain::UpdateTamponMultiple() {
    const bool enabled =
        GetNumberOfStampsInDoc() > 0 && GetPageforLastStamp() + 1 < doc_->pageCount();
    CCTamponMultiple->Enable(enabled);
}

void wMain::UpdateTF() {
    const bool shown = app_.Pref_DisplayCounterPrefixAndSuffix;
    TFPrefix->setVisible(shown);
    TFSuffix->setVisible(shown);
    if (counterField_)
        counterField_->Fit(); // the suffix beside it takes or frees its room
}

int wMain::GetNumberOfStampsInDoc() const {
    int count = 0;
    for (int i = 0; i < doc_->pageCount(); ++i)
        count += static_cast<int>(doc_->stamps(i)->ThePictures.size());
    return count;
}

int wMain::GetPageforLastStamp() const {
    int last = 0;
    for (int i = 0; i < doc_->pageCount(); ++i) {
        if (!doc_->stamps(i)->ThePictures.empty())
            last = i;
    }
    return last;
}
