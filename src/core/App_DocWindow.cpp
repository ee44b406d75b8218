// Every document that the open-document route lets through is shown in a
// document window of its own, which keeps the document's password.

#include "core/App.h"
#include "docwindow/wMain.h"
#include "tools/wStampSplit.h"

#include <QTimer>

void App::InstallDocumentWindow() {
    OpenDocumentWindow = [this](const DocumentToOpen& document) -> QWidget* {
        wMain* window = wMain::Open(*this, *this, document);
        if (window) {
            // The Index button hands the document's groups to the window's
            // own stamp-and-split window.
            window->ShowStampAndSplit = [this](wMain& caller, const StampGroups& groups) {
                wStampSplit::HandleStampAnSplitWIndow(*this, caller, groups);
            };
            window->StampAndSplitWindow = [](const wMain& caller) -> QWidget* {
                return wStampSplit::MyStampAndSplitWindow(caller);
            };
            window->UpdateButtons();
            // The window shows the file it was saved to from then on.
            connect(window, &wMain::documentSaved, this,
                    [this, window](const QString& path) { DocumentMoved(window, path); });
        }
        // Once the window shows, a document that could not be saved is said
        // so before the user stamps it.
        if (window && !document.readOnly)
            QTimer::singleShot(0, window, &wMain::CheckSavable);
        return window;
    };
}
