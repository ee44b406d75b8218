// The document list window of the application: at most one.

#include "core/App.h"
#include "doclist/wTheDocList.h"

// The list works with the installed program state (the application's own, or
// a test's), which also answers for the application.
void App::OpenDocList() {
    wTheDocList::Open(wDocList, CurrentApp(), CurrentApp());
}
