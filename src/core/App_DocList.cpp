// The document list window of the application: at most one.

#include "controls/General_Utilities_Widgets.h"
#include "core/App.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "docwindow/wMain.h"
#include "tools/wSplit.h"

// The list works with the installed program state (the application's own, or
// a test's), which also answers for the application.
void App::OpenDocList() {
    wTheDocList* list = wTheDocList::Open(wDocList, CurrentApp(), CurrentApp());
    if (!list->ShowExtraction)
        list->ShowExtraction = [this](wTheDocList& docList, const QString& file, wMain& window) {
            ShowExtraction(docList, file, window);
        };
    if (!list->ShowSettingsWindow)
        list->ShowSettingsWindow = [this] { _MenuInterfaceSettings_Action(); };
}

void App::ShowExtraction(wTheDocList& docList, const QString& file, wMain& window) {
    // The source as its working window opened it: its password and pages.
    wSplit extraction(CurrentApp(), file, window.DocumentPassword(), window.doc().pageCount(),
                      &docList);
    // No row may replace a document the user has open: in a window, or
    // listed here.
    extraction.OpenDocuments = OpenDocumentPaths();
    for (int row = 0; row < docList.DocLB()->rowCount(); ++row)
        extraction.OpenDocuments << docList.DocLB()->RowTag(row);
    General_Utilities::WinCenter(&docList, &extraction);
    extraction.exec();
}
