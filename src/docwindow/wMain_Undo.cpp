// Edit > Clear and Edit > Re-Number stamps: commands over the stamps of the
// whole document, made by the document model (DocumentStampCommands) with
// the progress window over this window.

#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "common/Strings.h"
#include "document/DocumentModel.h"
#include "document/DocumentStampCommands.h"
#include "docwindow/wMain.h"
#include "docwindow/wReNumberStamps.h"
#include "pageview/CCVavUdo.h"
#include "pageview/WinDisplayCanvas.h"
#include "windowkit/WaitScope.h"
#include "windowkit/wWait.h"

void wMain::ClearStamps() {
    {
        WaitScope wait;
        // One step per page, from 0 to the page count.
        wait.SetMaximum(doc_->pageCount());
        wait.SetHeading(Strings::kDeletingStamps());
        wait.ShowWithin(this);
        ClearSelectedStamps(
            *doc_, [&wait](int) { wait.Step(); },
            [this](int, int) {
                if (ShowStampAndSplit)
                    HandleStampAnSplitWIndow(false);
            });
    }
    view_->WinDisplayCanvas1->update();
    SoundUtil::PlaySound(true, app_);
}

bool wMain::_MenuReNumberStamps_Action() {
    auto* dialog = new wReNumberStamps(this);
    dialog->show();
    return true;
}
