// The diagnostics listing of a file item; no command of the program calls
// it.

#include "core/App.h"

#include "common/FileItem.h"
#include "windows/wIntrospection.h"

void App::IntrospectionOnFolderItem(const FileItem* item, QTreeWidget* list) {
    if (!item || !list)
        return;
    // Every value is read before the window shows or a row is added.
    const QList<FileItemProperty> properties = FileItemProperties(*item);
    wIntrospection::instance();
    wIntrospection::AppendRows(list, properties);
}
