// The document list window of the application: at most one.

#include "core/App.h"
#include "doclist/wTheDocList.h"

void App::OpenDocList() {
    wTheDocList::Open(wDocList, *this, *this);
}
