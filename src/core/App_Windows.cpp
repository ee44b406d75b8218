// The preferences and auxiliary windows: the hooks through which the menu
// commands make them, and what those windows ask of the application.

#include "core/App.h"

#include "doclist/wTheDocList.h"
#include "docwindow/wMain.h"
#include "stampeditor/wStamps.h"
#include "tools/wStampSplit.h"
#include "windowkit/WindowRegistry.h"
#include "windows/wAbout.h"
#include "windows/wInfo.h"
#include "windows/wPalette.h"

#include <QApplication>

namespace {

// The windows that show some of the preferences take them again.
void RefreshPreferenceViews() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* document = qobject_cast<wMain*>(window))
            document->UpdateTF();
        else if (auto* list = qobject_cast<wTheDocList*>(window))
            list->UpdateTF();
        else if (auto* split = qobject_cast<wStampSplit*>(window))
            split->UpdateCB();
    }
}

} // namespace

void App::InstallWindows() {
    MakePreferencesWindow = [this] {
        PaletteHooks hooks;
        hooks.UpdateWindows = RefreshPreferenceViews;
        // The preferences' button checks only where the Help menu's item
        // does: a build without an update server has neither.
        if (TestForUpdate) {
            hooks.TestForUpdate = [this](bool withMessage) {
                if (TestForUpdate)
                    TestForUpdate(withMessage);
            };
        }
        hooks.Restart = [this](const QString& note) { Restart(note); };
        hooks.CloseStampEditor = [] {
            if (wStamps* editor = wStamps::existing(); editor && editor->isVisible())
                editor->close();
        };
        hooks.ShowStampEditor = [this] {
            WindowRegistry::BringForward(wStamps::instance(*this, *this));
        };
        new wPalette(*this, std::move(hooks));
    };
    // About: a new window each time, with the version of the running program.
    MakeAboutWindow = [] { return new wAbout(GetAppVersion()); };
    // Informations: the one information window, in front, filled from the
    // front document window (or cleared when there is none).
    ShowInformations = [] {
        WindowRegistry::BringForward(wInfo::instance());
        wMain::DocInfoDisplay();
    };
}
