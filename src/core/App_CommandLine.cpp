// The silent command-line run. Started with options, the program processes the
// first document it was given, stores the whole run log (start-up lines
// included) as the one row of the CommandLine table, closes and ends with a
// status that says what failed. The run ends when its work is done, never on
// a timer that could cut it short, and it never waits for a dialog.

#include "core/App.h"

#include "common/CounterRange.h"
#include "common/L10n.h"
#include "common/ScopedValue.h"
#include "controls/General_Utilities_Widgets.h"
#include "core/AppServices.h"
#include "core/TheCommandLine.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/DB.h"

namespace {

QString kBadOption() {
    return L10n::Text("TheCommandLine", "kBadOption",
                      "\"%1\" is not an option of Marquillo (the options are --t, --d, --p, --s "
                      "and --c, each followed by a blank or \"=\" and its value; --p takes "
                      "none). Nothing was stamped, saved or stored.");
}

QString kBadCounter() {
    return L10n::Text("TheCommandLine", "kBadCounter",
                      "The value \"%1\" of option --c is not a counter: a counter is a plain "
                      "decimal number from 0 to %2. Nothing was stamped, saved or stored.");
}

QString kBadPages() {
    return L10n::Text("TheCommandLine", "kBadPages",
                      "The value \"%1\" of option --t names no pages: it is one page number or "
                      "the first and the last page joined by \"-\" (--t 3, --t 2-4). Nothing was "
                      "stamped, saved or stored.");
}

} // namespace

void App::Fail(ExitCode code) {
    // The first failure of the run is the one its status reports.
    if (status_ == ExitCode::Success) {
        status_ = code;
    }
    // Whatever failed before, such a run stores nothing it was given.
    if (code == ExitCode::BadOption || code == ExitCode::BadValue)
        refused_ = true;
}

void App::ApplyCommandLineOptions() {
    const TheCommandLine& line = *AppCommandLine;
    if (!line.BadArgument.isEmpty()) {
        // No option of such a run is applied: it does nothing it was not
        // plainly asked.
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : ") +
                                 kBadOption().arg(line.BadArgument));
        Fail(ExitCode::BadOption);
        return;
    }
    if (!line.BadPages.isEmpty()) {
        // Read as the pages its first number names, "1,3" would stamp page 1
        // alone and report success.
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : ") + kBadPages().arg(line.BadPages));
        Fail(ExitCode::BadValue);
        return;
    }
    const QString id = QString::number(line.TheNewStampId);
    if (line.ChangeStamp) {
        const int index = AppServices::FindPreset(line.TheNewStampId);
        if (index >= 0) {
            AppServices::MakePresetCurrent(index);
            WriteCommandLineDebugLog(QStringLiteral("Corvelle :  Set TheStampy to ") + id);
        } else {
            WriteCommandLineDebugLog(QStringLiteral("Corvelle : Stampy Id : ") + id +
                                     QStringLiteral(" : Not found"));
            Fail(ExitCode::PresetNotFound);
        }
    }
    if (line.ChangeCounter && !CounterRange::FromPlainDecimal(line.TheNewCounterText)) {
        // Never stored, and nothing is stamped with another counter: a value
        // read as 0 or as a part of it would print numbers again.
        WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : ") +
            kBadCounter().arg(line.TheNewCounterText).arg(CounterRange::kHighest));
        Fail(ExitCode::CounterOutOfRange);
    } else if (line.ChangeCounter) {
        AppServices::SetCurrentPresetCounter(line.TheNewCounter);
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : Change Stampy counter to ") +
                                 QString::number(line.TheNewCounter));
        // A run that stamps stores the counter when it takes its numbers;
        // one that does not stores the new counter now.
        if (!line.StampDoc && !AppServices::StoreCurrentPresetCounter())
            Fail(ExitCode::NumbersNotTaken);
    }
}

void App::RunCommandLine() {
    if (refused_) {
        // An option or the counter asked for was refused: the run writes
        // nothing.
        StoreCommandLineResult();
        CloseAppAfterCommandLine();
        return;
    }
    for (const QString& document : std::as_const(documents_)) {
        Event_OpenDocument(document);
    }
    if (AppCommandLine->CurrentLine < 0) {
        // Other programs read the run log: only the lines that runs have
        // always written go there; this one is for whoever watches stderr.
        SystemLog(QStringLiteral("Corvelle : no document to process"));
        Fail(ExitCode::NoDocument);
        StoreCommandLineResult();
    }
    CloseAppAfterCommandLine();
}

void App::RunCommandLineDocument(const QString& path) {
    ProcessCommandLineDocument(path);
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : OpenDocument : Close..."));
    StoreCommandLineResult();
    General_Utilities::UT_CloseAllWindows();
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : closing"));
}

void App::ProcessCommandLineDocument(const QString& path) {
    // No sound during the run, whatever way the run ends.
    ScopedValue<bool> sounds(Pref_SoundsOn, false);
    WriteCommandLineDebugLog(QStringLiteral("Corvelle : Entering mOpenADoc"));
    std::optional<platform::PdfOpenResult> early = prefetch_.Take(path);
    const PdfPasswordCheck check =
        early ? PasswordCheckOf(std::move(*early)) : Mac_IsPdfEncrypted(path);
    switch (check.result) {
    case PdfPasswordCheck::Result::NotAPdf:
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : unable to open the document : ") +
                                 path + QStringLiteral(" : ") + check.message);
        Fail(ExitCode::DocumentUnreadable);
        return;
    case PdfPasswordCheck::Result::WrongPassword:
    case PdfPasswordCheck::Result::Cancelled:
        WriteCommandLineDebugLog(QStringLiteral("Corvelle : the document needs a password : ") +
                                 path);
        Fail(ExitCode::WrongPassword);
        return;
    case PdfPasswordCheck::Result::NotEncrypted:
    case PdfPasswordCheck::Result::Unlocked:
        break;
    }
    const ExitCode done = mOpenADoc(path, true, check.password, false, check.opened);
    if (done != ExitCode::Success) {
        Fail(done);
    }
}

bool App::StoreCommandLineResult() {
    if (!ZRDB) {
        Fail(ExitCode::LogNotStored);
        return false;
    }
    if (!DB::StoreCommandLineResults(*ZRDB, AppCommandLineResult)) {
        Fail(ExitCode::LogNotStored);
        return false;
    }
    SystemLog(QStringLiteral("Corvelle : saving results"));
    return true;
}

void App::CloseAppAfterCommandLine() {
    CloseApp();
    SystemLog(QStringLiteral("Corvelle : Quit after treating CommandLine"));
    QCoreApplication::exit(static_cast<int>(status_));
}
