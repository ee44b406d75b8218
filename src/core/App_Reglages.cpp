// The interface settings window: at most one, opened by a command that no
// menu item bears (the document list's Ctrl+Alt+R reaches it), and the
// re-styling of the open windows that its Apply and Default ask for.

#include "core/App.h"

#include "doclist/wTheDocList.h"
#include "docwindow/wMain.h"
#include "stampeditor/wRoundStamp.h"
#include "stampeditor/wStamps.h"
#include "tools/wPicConverter.h"
#include "windowkit/WindowRegistry.h"
#include "windows/wReglages.h"

bool App::_MenuInterfaceSettings_Action() {
    if (QWidget* open = WindowRegistry::instance().FirstOf("wReglages")) {
        WindowRegistry::BringForward(open);
        return true;
    }
    WindowRegistry::BringForward(new wReglages([this] { UpdateThemedWindows(); }));
    return true;
}

void App::UpdateThemedWindows() {
    // From the back window to the front one; a window is re-styled by each of
    // the five kinds it belongs to.
    const QList<QWidget*> windows = WindowRegistry::instance().Windows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* window = *it;
        if (auto* document = qobject_cast<wMain*>(window))
            document->UpdateAll();
        if (auto* list = qobject_cast<wTheDocList*>(window))
            list->UpdateAll();
        if (auto* converter = qobject_cast<wPicConverter*>(window))
            converter->UpdateAll();
        if (auto* editor = qobject_cast<wStamps*>(window))
            editor->UpdateAll();
        if (auto* designer = qobject_cast<wRoundStamp*>(window))
            designer->UpdateAll();
    }
}
