// The groups of placed stamps and their hand-off to the stamp-and-split
// window, which shows one row per group and cuts the document into pieces.

#include "common/RunLog.h"
#include "controls/CC1Button.h"
#include "docwindow/wMain.h"
#include "tools/wStampSplit.h"

StampGroups wMain::TM_GetNb() const {
    return ::TM_GetNb(ThePicturesToDraw());
}

void wMain::CCIndex_Action() {
    RunLog::SystemLog(QStringLiteral("Corvelle : Stamping for splitting"));
    if (!ShowStampAndSplit)
        return; // no stamp-and-split window can show the pieces
    // The stamp button waits until the stamp-and-split window closes.
    CCTampon->Enable(false);
    BStampOneAction();
    HandleStampAnSplitWIndow();
}

void wMain::CloseStampAndSplitWindow() {
    if (wStampSplit* window = wStampSplit::MyStampAndSplitWindow(*this))
        window->close();
}

void wMain::HandleStampAnSplitWIndow(bool show) {
    if (!show && !wStampSplit::MyStampAndSplitWindow(*this))
        return; // nothing open to refresh
    const StampGroups groups = TM_GetNb();
    if (ShowStampAndSplit)
        ShowStampAndSplit(*this, groups);
    emit stampGroupsHandedOff();
}
