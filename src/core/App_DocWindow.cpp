// Every document that the open-document route lets through is shown in a
// document window of its own, which keeps the document's password.

#include "core/App.h"
#include "docwindow/wMain.h"

void App::InstallDocumentWindow() {
    OpenDocumentWindow = [this](const DocumentToOpen& document) -> QWidget* {
        return wMain::Open(*this, document);
    };
}
