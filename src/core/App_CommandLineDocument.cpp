// The silent command-line run over a document: the document opens in a
// window that is never shown, the pages the options name are stamped from
// the current preset, the result is written to the destination (a temporary
// file beside it, renamed over it only when complete) and the window goes.
//
// The numbers the stamps print are taken from the database (and the counter
// that follows them stored) before any stamp is composed: a run that cannot
// take them writes nothing, and a run that fails later leaves them unused,
// never given twice. The date the stamps print is taken once, when the run
// starts stamping. A page number outside the document is skipped and
// logged; a run that was asked to stamp and could stamp nothing is a
// failure, and nothing is written then.

#include "core/App.h"
#include "core/TheCommandLine.h"
#include "document/DocumentModel.h"
#include "document/DocumentPrint.h"
#include "document/DocumentSave.h"
#include "docwindow/wMain.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "pageview/CCVavUdo.h"

#include <QDateTime>
#include <QLineEdit>
#include <QPrinterInfo>

#include <numeric>
#include <optional>

namespace {

void Log(AppPrefs& app, const QString& line) {
    app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : mOpendADoc : ") + line);
}

// Stamps page number `page` (from 1); false when nothing was placed.
bool StampPage(wMain& window, qint64 page) {
    window.TFNumPage->setText(QString::number(page));
    window.MyMacPdfCC()->MacCurrentPage = static_cast<int>(page);
    return window.StampPageOfPageField();
}

int StampedPages(const wMain& window) {
    int stamped = 0;
    for (int i = 0; i < window.doc().pageCount(); ++i)
        stamped += window.doc().stamps(i)->ThePictures.empty() ? 0 : 1;
    return stamped;
}

// The whole document: the first page, then every following page as one
// group (composed in one batch). The number of pages stamped.
int StampEveryPage(AppPrefs& app, wMain& window) {
    if (!StampPage(window, 1))
        return 0;
    Log(app, QStringLiteral("Stamping done"));
    if (window.doc().pageCount() > 1) {
        window.TFNumPage->setText(QStringLiteral("2"));
        window.MyMacPdfCC()->MacCurrentPage = 2;
        window.StampFollowingPages();
        Log(app, QStringLiteral("Duplicate Stamps done"));
    }
    return StampedPages(window);
}

// The pages `first` to `last` (indexes from 0) that the document has; those
// outside it are skipped (page 0 included: it names no page, never the whole
// document).
std::vector<int> PagesOfRange(AppPrefs& app, int pageCount, qint64 first, qint64 last) {
    std::vector<int> pages;
    for (qint64 page = first; page <= last; ++page) {
        if (page < 1 || page > pageCount) {
            Log(app, QStringLiteral("page %1 is not in the document; skipped").arg(page));
            // Past the document every later page is outside too: one line
            // for each would only make an enormous range slow.
            if (page > pageCount) {
                if (page < last)
                    Log(app, QStringLiteral("pages %1 to %2 are not in the document; skipped")
                                 .arg(page + 1)
                                 .arg(last));
                break;
            }
            continue;
        }
        pages.push_back(static_cast<int>(page) - 1);
    }
    return pages;
}

// The pages the options ask to stamp, in order.
std::vector<int> PagesToStamp(AppPrefs& app, const TheCommandLine& options, int pageCount) {
    if (!options.StampEveryPage)
        return PagesOfRange(app, pageCount, options.FirstPageToStamp, options.LastPageToStamp);
    std::vector<int> pages(static_cast<std::size_t>(pageCount));
    std::iota(pages.begin(), pages.end(), 0);
    return pages;
}

// The pages of `pages` in one batch; the number of pages stamped.
int StampRange(AppPrefs& app, wMain& window, const std::vector<int>& pages) {
    window.StampPages(pages);
    int stamped = 0;
    for (const int index : pages) {
        if (window.doc().stamps(index)->ThePictures.empty())
            continue;
        ++stamped;
        Log(app, QStringLiteral("Stamping page %1 done").arg(index + 1));
    }
    return stamped;
}

// The numbers the stamps of `pages` print, taken from the database before
// any of them is composed, so that no other run can print them too. The
// first one; nothing when they could not be taken (said in the log).
std::optional<qint64> TakeNumbers(AppPrefs& app, Stampy& preset, std::size_t pages) {
    const bool counts = app.Pref_IncrementAuto && preset.CounterAutoIncrement;
    QString why;
    const std::optional<qint64> first =
        preset.TakeNumbers(app, counts ? static_cast<qint64>(pages) : 0, why);
    if (!first) {
        Log(app, QStringLiteral("unable to take the stamp numbers from the database : ") + why);
        return std::nullopt;
    }
    app.Pref_Counter = *first;
    Log(app, QStringLiteral("numbers taken: from %1, the counter stored is %2")
                 .arg(*first)
                 .arg(preset.StoredCounter));
    return first;
}

} // namespace

ExitCode App::StampSaveAndPrint(const DocumentToOpen& document) {
    const QString& path = document.path;
    AppPrefs& app = *this;
    const TheCommandLine& options = *AppCommandLine;
    if (options.DestinationGiven && options.TheDestiPath.trimmed().isEmpty()) {
        // Asked to save, told nowhere: stamping would only use up numbers.
        Log(app, QStringLiteral("no path follows option d; nothing stamped or saved"));
        return ExitCode::SaveFailed;
    }
    const std::unique_ptr<wMain> window(wMain::Open(app, app, document));
    if (!window) {
        Log(app, QStringLiteral("unable to open ") + path);
        return ExitCode::DocumentUnreadable;
    }
    if (options.StampDoc) {
        const std::vector<int> pages = PagesToStamp(app, options, window->doc().pageCount());
        const auto& preset = StampyModule_Shared::TheCurrentStamp;
        if (pages.empty() || !preset) {
            Log(app, QStringLiteral("no page could be stamped; nothing saved"));
            return ExitCode::SaveFailed;
        }
        const std::optional<qint64> first = TakeNumbers(app, *preset, pages.size());
        if (!first)
            return ExitCode::NumbersNotTaken;
        const qint64 end = preset->StoredCounter;
        app.d = QDateTime::currentDateTime(); // one date for the whole run
        const int stamped =
            options.StampEveryPage ? StampEveryPage(app, *window) : StampRange(app, *window, pages);
        // The stamps printed the numbers taken, none past them; numbers taken
        // and not printed stay unused.
        const bool withinTaken = preset->Counter <= end;
        preset->Counter = end;
        app.Pref_Counter = end;
        if (!withinTaken) {
            Log(app, QStringLiteral("the stamps went past the numbers taken; nothing saved"));
            return ExitCode::NumbersNotTaken;
        }
        if (stamped == 0) {
            Log(app, QStringLiteral("no page could be stamped; nothing saved"));
            return ExitCode::SaveFailed;
        }
    }
    if (!options.TheDestiPath.isEmpty()) {
        // The same save job as the interface's, never with a filter: a silent
        // run uses none of the choices made in a save panel.
        const DocumentSaveResult written = DocumentSave(window->doc(), options.TheDestiPath).run();
        if (!written.ok) {
            Log(app, QStringLiteral("Saving doc failed : ") + written.message);
            return ExitCode::SaveFailed;
        }
        window->setDocIsModified(false);
        Log(app, QStringLiteral("Saving doc done"));
    }
    if (options.PrintDoc) {
        // The default printer, with its own settings: a silent run asks
        // nothing.
        const DocumentPrintResult printed =
            DocumentPrintOnPrinter(window->doc(), QPrinterInfo::defaultPrinter(), app.TempFolder);
        if (!printed.ok) {
            Log(app, QStringLiteral("Printing doc failed : ") + printed.message);
            return ExitCode::PrintFailed;
        }
        Log(app, QStringLiteral("Printing done"));
    }
    return ExitCode::Success;
}
