// The settings export and import of the preferences window. Both write the
// preferences into the database and close it for their whole run; every way
// out reopens it. The file work itself is storage/SettingsTransfer.

#include "windows/wPalette.h"

#include "common/L10n.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"
#include "model/StampyModule.h"
#include "platform/Folders.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB_Prefs.h"
#include "storage/DB_Shared.h"
#include "storage/SettingsTransfer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

const QString kDatabaseName = platform::DatabaseFileName();

// The counters of the presets in memory: a number taken or printed here
// may not have reached the database yet.
SettingsTransfer::Counters RunningCounters() {
    SettingsTransfer::Counters counters;
    for (const auto& preset : StampyModule::TheStampies) {
        if (preset && preset->ID != 0) {
            qint64& counter = counters[preset->ID];
            counter = std::max({counter, preset->Counter, preset->StoredCounter});
        }
    }
    return counters;
}

} // namespace

// While it lives the database is closed, its users getting errors. An export
// writes the preferences into it first, so that the file carries them; an
// import does not, so that a refused file leaves the folder byte for byte
// as it was (an accepted one replaces the database anyway).
struct wPalette::DatabasePause {
    DatabasePause(ProgramState& state, bool writePreferences) : state_(state) {
        if (writePreferences)
            DB::Pref_AppToDB(state_);
        if (state_.ZRDB)
            state_.ZRDB->Close();
    }
    ~DatabasePause() { DB_Shared::ReopenZRDataBase(state_); }
    DatabasePause(const DatabasePause&) = delete;
    DatabasePause& operator=(const DatabasePause&) = delete;

private:
    ProgramState& state_;
};

QString wPalette::kExportPassword() {
    return L10n::Text("wPalette", "kExportPassword", "Include the FTP password in the export?");
}

QString wPalette::kExportPasswordExplanation() {
    return L10n::Text("wPalette", "kExportPasswordExplanation",
                      "Anyone who has the export file and the database key can read it.");
}

QString wPalette::kExportLeftOut() {
    return L10n::Text("wPalette", "kExportLeftOut",
                      "These files could not be put into the export and were left out:");
}

QString wPalette::kExportUnreadable() {
    return L10n::Text("wPalette", "kExportUnreadable",
                      "An exception of type IOException was caught.");
}

QString wPalette::kExportFilter() {
    return L10n::Text("wPalette", "kExportFilter", "Text (*.txt)");
}

QString wPalette::kExportFailed() {
    return L10n::Text("wPalette", "kExportFailed", "The export could not be written: ");
}

QString wPalette::kImportCountersKept(int presets) {
    if (presets == 1)
        return L10n::Text("wPalette", "kImportCounterKept",
                          "The counter of one preset was kept at its higher value.");
    return L10n::Text("wPalette", "kImportCountersKept",
                      "The counters of %1 presets were kept at their higher value.")
        .arg(presets);
}

QString wPalette::kImportFailed() {
    return L10n::Text("wPalette", "kImportFailed",
                      "The settings could not be imported; nothing was changed.");
}

void wPalette::BExport_Action() {
    const DatabasePause pause(state_, true);
    const QString folder = platform::DataFolderLocation();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    std::optional<QString> target;
    if (hooks_.ChooseExportFile) {
        target = hooks_.ChooseExportFile(QLatin1String(SettingsTransfer::kSuggestedName));
    } else {
        const QString chosen = QFileDialog::getSaveFileName(
            this, QString(), QDir::home().filePath(QLatin1String(SettingsTransfer::kSuggestedName)),
            kExportFilter());
        if (!chosen.isEmpty())
            target = chosen;
    }
    if (!target)
        return;
    // The password stays out unless the user asks for it.
    const bool withPassword =
        !state_.Pref_FTPPass.isEmpty() &&
        AlertModule::Alert(AlertModule::Question, kExportPassword(), kExportPasswordExplanation(),
                           L10n::Text("wPalette", "kNo", "No"), QString(),
                           L10n::Text("wPalette", "kYes", "Yes"),
                           this) == AlertModule::kAlternateButton;
    const QString database = QDir(folder).filePath(kDatabaseName);
    QTemporaryDir work;
    QString copy;
    // Without the password, a copy is exported. With it, the database's own
    // bytes are, unless the export cannot carry them: then a copy rebuilt
    // with the password.
    if (QFileInfo(database).isFile() &&
        (!withPassword || !SettingsTransfer::CanBeCarried(database))) {
        copy = SettingsTransfer::CopyThatCanBeCarried([&] {
            return SettingsTransfer::RebuiltCopy(database, work.path(), DB_Shared::DatabaseKey(),
                                                 !withPassword);
        });
        if (copy.isEmpty()) {
            state_.ShowMessage(kExportFailed() + kDatabaseName);
            return;
        }
    }
    const SettingsTransfer::Export result = SettingsTransfer::Build(folder, kDatabaseName, copy);
    for (const QString& name : result.unreadable) {
        Q_UNUSED(name);
        state_.ShowMessage(kExportUnreadable());
    }
    if (!result.leftOut.isEmpty())
        state_.ShowMessage(kExportLeftOut() + QLatin1Char('\n') + result.leftOut.join('\n'));
    if (const std::optional<QString> error =
            SettingsTransfer::Write(*target, result.bytes, platform::DataFolderPathOnly()))
        state_.ShowMessage(kExportFailed() + *error);
}

void wPalette::BImport_Action() {
    std::optional<QString> path;
    if (hooks_.ChooseImportFile) {
        path = hooks_.ChooseImportFile();
    } else {
        const QString chosen = QFileDialog::getOpenFileName(this);
        if (!chosen.isEmpty())
            path = chosen;
    }
    if (path)
        RunImport(*path);
}

void wPalette::RunImport(const QString& path) {
    QString note;
    {
        const DatabasePause pause(state_, false);
        const std::optional<QByteArray> bytes = SettingsTransfer::ReadImportFile(path);
        const auto entries = bytes ? SettingsTransfer::Check(*bytes) : std::nullopt;
        if (!entries) {
            state_.ShowMessage(Strings::kFileBadFormat());
            return;
        }
        const SettingsTransfer::ImportResult result =
            SettingsTransfer::Replace(platform::DataFolderLocation(), *entries, kDatabaseName,
                                      DB_Shared::DatabaseKey(), RunningCounters());
        if (result.outcome == SettingsTransfer::Outcome::Refused) {
            state_.WriteCommandLineDebugLog(
                QStringLiteral("Corvelle : settings import refused : ") + result.detail);
            state_.ShowMessage(result.counterRefused ? Strings::ImportPrefFileError() +
                                                           QStringLiteral("\n\n") + result.detail
                                                     : Strings::ImportPrefFileError());
            return;
        }
        if (result.outcome != SettingsTransfer::Outcome::Replaced) {
            state_.ShowMessage(kImportFailed());
            return;
        }
        // From here on nothing writes the state in memory over the
        // imported files, not even a window saving as it loses activation.
        state_.RestartPending = true;
        if (result.countersKept > 0)
            note = kImportCountersKept(result.countersKept);
    }
    QApplication::beep();
    const std::function<void(const QString&)> restart = hooks_.Restart;
    close();
    if (restart)
        restart(note);
}
