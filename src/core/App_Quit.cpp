// The end of the program: the close that every quit passes through, the quit
// after a settings import, and the two start-up events that decide what a
// start without a document shows.

#include "core/App.h"

#include "common/Strings.h"
#include "controls/General_Utilities_Widgets.h"
#include "core/AppServices.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB_Prefs.h"

#include <QWidget>

#include <optional>

namespace {

// Visible top-level windows that are neither menus nor tool tips.
QList<QWidget*> OpenWindows() {
    QList<QWidget*> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow() && !widget->inherits("QMenu") &&
            widget->windowType() != Qt::ToolTip && widget->windowType() != Qt::Popup) {
            open << widget;
        }
    }
    return open;
}

} // namespace

void App::Event_Close() {
    CloseApp();
}

void App::CloseApp() {
    if (closed_) {
        return; // a command-line run closes before it quits; the quit's close is the same
    }
    closed_ = true;
    SystemLog(QStringLiteral("Corvelle : Close "));
    // Only what start-up loaded is written back: defaults that never came
    // from the database, or the state in memory after a settings import,
    // must not replace what the database holds; nor may what a refused run
    // was given (its counter, its preset).
    if (PrefsLoaded && !RestartPending && !refused_) {
        // The presets and the preferences in one commit: one write to disk
        // for the whole close. Each keeps its own savepoint, so that one
        // that fails leaves the others saved.
        std::optional<platform::SqlTransaction> close;
        if (ZRDB)
            close.emplace(*ZRDB);
        AppServices::SaveAllPresets();
        if (const auto id = AppServices::CurrentPresetId()) {
            Pref_StampyToUseID = *id;
        }
        DB::Pref_AppToDB(*this);
        if (close && close->IsOpen() && !close->Commit())
            ShowMessage(ZRDB->ErrorMessage());
    }
    CleanTempFolder();
    General_Utilities::UT_CloseAllWindows();
    SystemLog(QStringLiteral("Corvelle : closing"));
}

bool App::Restart(const QString& note) {
    RestartPending = true;
    ShowMessage(note.isEmpty() ? Strings::kAppRestartManually()
                               : note + QStringLiteral("\n\n") + Strings::kAppRestartManually());
    const QList<QWidget*> windows = OpenWindows();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        (*it)->close();
    }
    if (!OpenWindows().isEmpty()) {
        // A window kept its unsaved changes by refusing to close: quitting
        // now would lose them. The imported settings stay protected.
        ShowMessage(QStringLiteral("Close the remaining windows, then quit Marquillo and start "
                                   "it again."));
        return false;
    }
    QCoreApplication::exit(0);
    return true;
}

void App::Event_NewDocument() {
    SystemLog(QStringLiteral("App NewDocument : ") + arguments().join(QLatin1Char(' ')));
    if (Pref_FirstLaunch) {
        SystemLog(QStringLiteral("App NewDocument : Enter Handle Open "));
        HandleOpen();
        return;
    }
    SystemLog(QStringLiteral("App NewDocument : First launch"));
    // The first launch is behind only once the help document has been shown.
    // Until then every start without a document is still the first launch
    // and start-up keeps importing the shipped presets.
    if (OpenHelpDoc()) {
        Pref_FirstLaunch = true;
    }
}
