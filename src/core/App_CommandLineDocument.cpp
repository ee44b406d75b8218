// The silent command-line run over a document: no window is made. The
// document model is opened as a document window opens it, the pages the
// options name are stamped from the current preset by the document's
// stamping operation (document/DocumentStamping), the result is written to
// the destination (a temporary file beside it, renamed over it only when
// complete) and printed.
//
// The numbers the stamps print are taken from the database (and the counter
// that follows them stored) before any stamp is composed: a run that cannot
// take them writes nothing, and a run that fails later leaves them unused,
// never given twice. The date the stamps print is taken once, when the run
// starts stamping. A page number outside the document is skipped and
// logged; a run that was asked to stamp and could stamp nothing is a
// failure, and nothing is written then.

#include "common/CounterRange.h"
#include "core/App.h"
#include "core/TheCommandLine.h"
#include "document/DocumentModel.h"
#include "document/DocumentPrint.h"
#include "document/DocumentSave.h"
#include "document/DocumentStamping.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "platform/Folders.h"
#include "platform/WriteTarget.h"

#include <QDateTime>

#include <numeric>
#include <optional>

namespace {

void Log(AppPrefs& app, const QString& line) {
    app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : mOpendADoc : ") + line);
}

// The document as a document window opens it: the file the password check
// opened is taken as it is, not read again. Its first page is read as the
// window reads the page it shows first (its notes), so that the run log
// holds the lines other programs read.
std::unique_ptr<DocumentModel> OpenForTheRun(AppPrefs& app, const DocumentToOpen& document) {
    std::unique_ptr<DocumentModel> model =
        DocumentModel::open(app, document.opened, document.path, document.password);
    if (!model)
        return nullptr;
    if (model->pageCount() > 0) {
        app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : MacLoadPage : 0"));
        app.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Before MacAnnotationsGet"));
        app.WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : MacAnnotationsGet Before doc.pageAtIndex : 1"));
        model->annotations(0);
    }
    return model;
}

// The stamps go where the stamp-one-page command puts them: the stamping
// position of the preferences, moved by their offsets.
struct Placing {
    QString position;
    qint64 x = 0, y = 0;
};

Placing PlacingOf(AppPrefs& app) {
    return {Marquillo::GetTheStampingPosition(app), app.Pref_DocListX, app.Pref_DocListY};
}

QRectF PlacedRect(const DocumentModel& doc, int page, const Placing& placing) {
    return Marquillo::PlaceOnPage(placing.position, *doc.page(page), doc.rotation(page), placing.x,
                                  placing.y);
}

int StampedPages(const DocumentModel& doc) {
    int stamped = 0;
    for (int i = 0; i < doc.pageCount(); ++i)
        stamped += doc.stamps(i)->ThePictures.empty() ? 0 : 1;
    return stamped;
}

// The whole document: the first page, then every following page as one
// group (composed in one batch). The number of pages stamped.
int StampEveryPage(AppPrefs& app, DocumentModel& doc, Stampy& preset,
                   const DocumentStamping::Numbers& taken) {
    DocumentStamping stamping(app, doc);
    const Placing placing = PlacingOf(app);
    const qint64 step = DocumentStamping::Step(app, preset);
    DocumentStamping::Single single;
    single.page = 0;
    single.undoable = false;
    single.where.rect = PlacedRect(doc, 0, placing);
    single.taken = DocumentStamping::Numbers{taken.first, taken.first + step};
    single.position = placing.position;
    single.x = placing.x;
    single.y = placing.y;
    if (stamping.StampPage(preset, single).placed == 0)
        return 0;
    Log(app, QStringLiteral("Stamping done"));
    if (doc.pageCount() > 1) {
        stamping.StampFollowingPages(preset, placing.position, placing.x, placing.y, std::nullopt,
                                     DocumentStamping::Numbers{taken.first + step, taken.end});
        Log(app, QStringLiteral("Duplicate Stamps done"));
    }
    return StampedPages(doc);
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
int StampRange(AppPrefs& app, DocumentModel& doc, Stampy& preset, const std::vector<int>& pages,
               const DocumentStamping::Numbers& taken) {
    const Placing placing = PlacingOf(app);
    DocumentStamping::Batch batch;
    batch.pages = pages;
    batch.rectOf = [&](int page) { return PlacedRect(doc, page, placing); };
    batch.undoable = false;
    batch.position = placing.position;
    batch.x = placing.x;
    batch.y = placing.y;
    batch.taken = taken;
    DocumentStamping(app, doc).StampPages(preset, batch);
    int stamped = 0;
    for (const int index : pages) {
        if (doc.stamps(index)->ThePictures.empty())
            continue;
        ++stamped;
        Log(app, QStringLiteral("Stamping page %1 done").arg(index + 1));
    }
    return stamped;
}

// The numbers the stamps of `pages` print, taken from the database before
// any of them is composed, so that no other run can print them too. The
// first one; nothing when they could not be taken or would pass the bound
// (said in the log).
std::optional<DocumentStamping::Numbers> TakeNumbers(AppPrefs& app, DocumentModel& doc,
                                                     Stampy& preset, std::size_t pages) {
    QString why;
    const std::optional<DocumentStamping::Numbers> taken =
        DocumentStamping(app, doc).TakeNumbersFor(preset, static_cast<qint64>(pages), why);
    if (taken) {
        Log(app, QStringLiteral("numbers taken: from %1, the counter stored is %2")
                     .arg(taken->first)
                     .arg(taken->end));
        return taken;
    }
    Log(app, QStringLiteral("unable to take the stamp numbers from the database : ") + why);
    return std::nullopt;
}

// A document whose page objects are not all in the file opens with empty
// pages standing in for them: the run names them, as the document window
// does, and does not end as a success.
bool TellStandInPages(AppPrefs& app, const DocumentModel& doc) {
    const QString standIns = StandInPagesMessage(doc.mainSource().standInPages);
    if (standIns.isEmpty())
        return false;
    Log(app, standIns);
    app.ShowMessage(standIns);
    return true;
}

// The `--d` path is the user's: the program's own files are never a target.
platform::Replaceable UsersTarget() {
    platform::Replaceable replaceable;
    replaceable.programFolder = platform::DataFolderPathOnly();
    return replaceable;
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
    const std::unique_ptr<DocumentModel> doc = OpenForTheRun(app, document);
    if (!doc) {
        Log(app, QStringLiteral("unable to open ") + path);
        return ExitCode::DocumentUnreadable;
    }
    // A target that can never be written is told before any number is taken
    // (after the document, whose failure comes first).
    if (const platform::FileRefusal refusal =
            platform::WriteTargetRefusal(options.TheDestiPath, UsersTarget());
        !options.TheDestiPath.isEmpty() && refusal != platform::FileRefusal::None) {
        Log(app, QStringLiteral("unable to save the file ") + options.TheDestiPath + ": " +
                     platform::FileRefusalText(refusal) + "; nothing stamped or saved");
        return ExitCode::SaveFailed;
    }
    // So is a document whose encryption its copy could not keep.
    if (!options.TheDestiPath.isEmpty()) {
        if (const QString why = doc->pdf().encryptionNotKept(); !why.isEmpty()) {
            Log(app, QStringLiteral("unable to save the file ") + options.TheDestiPath + ": " +
                         why + "; nothing stamped or saved");
            return ExitCode::SaveFailed;
        }
    }
    // Named before anything is stamped, also when the run fails later.
    bool lostContent = TellStandInPages(app, *doc);
    if (options.StampDoc) {
        const std::vector<int> pages = PagesToStamp(app, options, doc->pageCount());
        const auto& preset = StampyModule_Shared::TheCurrentStamp;
        if (pages.empty() || !preset) {
            Log(app, QStringLiteral("no page could be stamped; nothing saved"));
            return ExitCode::SaveFailed;
        }
        const std::optional<DocumentStamping::Numbers> taken =
            TakeNumbers(app, *doc, *preset, pages.size());
        if (!taken)
            return CounterRange::PrintsFit(preset->Counter, DocumentStamping::Step(app, *preset),
                                           static_cast<qint64>(pages.size()))
                       ? ExitCode::NumbersNotTaken
                       : ExitCode::CounterOutOfRange;
        app.d = QDateTime::currentDateTime(); // one date for the whole run
        // The stamps print the numbers taken, none past them; numbers taken
        // and not printed stay unused.
        const int stamped = options.StampEveryPage ? StampEveryPage(app, *doc, *preset, *taken)
                                                   : StampRange(app, *doc, *preset, pages, *taken);
        if (!DocumentStamping(app, *doc).EndRun(*preset, *taken)) {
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
        DocumentSave save(*doc, options.TheDestiPath);
        save.replaceOnly(UsersTarget());
        const DocumentSaveResult written = save.run();
        if (!written.ok) {
            Log(app, QStringLiteral("Saving doc failed : ") + written.message);
            return ExitCode::SaveFailed;
        }
        doc->setModified(false);
        Log(app, QStringLiteral("Saving doc done"));
        // The file holds every page, but not every page as the source shows
        // it: the run says which, and does not end as a success.
        for (const QString& lost : {DocumentLostPagesMessage(written.lostPages),
                                    DocumentMissingPagesMessage(written.missingPages),
                                    DocumentUncheckedPagesMessage(written.pagesUnchecked)}) {
            if (lost.isEmpty())
                continue;
            Log(app, lost);
            app.ShowMessage(lost);
            lostContent = true;
        }
    }
    if (options.PrintDoc) {
        // The default printer, with its own paper: a silent run asks
        // nothing.
        const DocumentPrintResult printed = DocumentPrintOnPrinter(*doc, app.TempFolder);
        if (!printed.ok) {
            Log(app, QStringLiteral("Printing doc failed : ") + printed.message);
            return ExitCode::PrintFailed;
        }
        Log(app, QStringLiteral("Printing done"));
    }
    return lostContent ? ExitCode::ContentLost : ExitCode::Success;
}
