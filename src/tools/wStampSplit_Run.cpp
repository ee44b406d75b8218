// The Save button's run. Writing the pieces, the combined document and the
// documents list is not part of this version of the window: the button says
// so instead of writing anything.

#include "core/AppPrefs.h"
#include "tools/wStampSplit.h"

#include <QCoreApplication>

void wStampSplit::bSave_Action() {
    SplittingThreadLaunch();
}

void wStampSplit::SplittingThreadLaunch() {
    app_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Split : not available"));
    app_.ShowMessage(QCoreApplication::translate(
        "wStampSplit", "Splitting the document into pieces is not available in this version: "
                       "nothing was written."));
}
