// The groups of placed stamps and their hand-off to the stamp-and-split
// window, which shows one row per group and cuts the document into pieces.

#include "common/RunLog.h"
#include "controls/CC1Button.h"
#include "docwindow/wMain.h"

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

// The stamp-and-split window is found through the hook that the application
// sets, so that this window never knows the tool's class.
QWidget* wMain::MyStampAndSplitWindow() const {
    return StampAndSplitWindow ? StampAndSplitWindow(*this) : nullptr;
}

void wMain::CloseStampAndSplitWindow() {
    if (QWidget* window = MyStampAndSplitWindow())
        window->close();
}

void wMain::HandleStampAnSplitWIndow(bool show) {
    if (!show && !MyStampAndSplitWindow())
        return; // nothing open to refresh
    const StampGroups groups = TM_GetNb();
    if (ShowStampAndSplit)
        ShowStampAndSplit(*this, groups);
    emit stampGroupsHandedOff();
}
