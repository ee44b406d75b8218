// Opening what the clipboard holds: a PDF file, PDF data or a picture. Data
// and pictures become a PDF in the temporary folder first; every result goes
// through the ordinary opening, so a document already open comes forward.

#include "core/App.h"

#include "core/ClipboardDocument.h"

#include <QClipboard>

void App::OpenFileFromClpBoard() {
    const ClipboardDocument document = DocumentFromClipboard(clipboard()->mimeData(), *this);
    if (!document.ok()) {
        ShowMessage(document.message);
        return;
    }
    OpenDocument(document.path);
}
