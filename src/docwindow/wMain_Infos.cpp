// The document-information window as the document window keeps it: the
// Informations button shows it for this window; activation, a page turned or
// deleted refill it from this window while it is open; a window that closes
// or is hidden hands it to the front document window left, or clears it.
// The window shows a snapshot taken at these moments only.

#include "docwindow/wMain.h"

#include "windowkit/WindowRegistry.h"
#include "windows/DocInfos.h"

void wMain::CCInfos_Action() {
    Marquillo::DocInfosShow(&doc(), TheSourceFile());
}

void wMain::RefreshDocInfos() const {
    if (Marquillo::IswInfoOpen())
        Marquillo::DocInfosUpdate(&doc(), TheSourceFile());
}

void wMain::DocInfoDisplay(const wMain* leaving) {
    if (!Marquillo::IswInfoOpen())
        return;
    // The registry lists visible windows only, so a hidden working window
    // of the document list is never chosen.
    for (QWidget* window : WindowRegistry::instance().Windows()) {
        auto* document = qobject_cast<wMain*>(window);
        if (document && document != leaving && WindowRegistry::IsDocumentKind(document)) {
            Marquillo::DocInfosUpdate(&document->doc(), document->TheSourceFile());
            return;
        }
    }
    Marquillo::DocInfosClear();
}
