/*
 * Makes one PDF out of a list of picture files and tells the user why when it cannot. Write checks
 * the destination, leaves out the files that are gone, then gives the PDF writer a page count and
 * a callback that reads one picture for the page asked for. The callback leaves the name of a
 * picture it could not read in a variable shared with Write, which looks at it after the writer
 * has returned.
 */
#include "tools/PicturesToPdf.h"

#include "common/L10n.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "engine/Marquillo.h"
#include "platform/Folders.h"
#include "platform/PictureFile.h"
#include "platform/WriteTarget.h"
#include "platform/pdf/PdfFromPictures.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace PicturesToPdf {

namespace {

// Pictures larger than this many megabytes once decoded are refused rather
// than risking the memory of the whole program.
constexpr int kMaxPictureMegabytes = 512;

// These are free functions without a QObject class to supply a translation context, so it is named
// here. A text without a translation comes back as it is.
QString tr(const char* text) {
    return QCoreApplication::translate("PicturesToPdf", text);
}

void Tell(ProgramState& state, const QString& message) {
    state.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Pictures to Pdf : ") + message);
    state.ShowMessage(message);
}

platform::PdfWriteOptions OptionsFor(const QString& destination) {
    platform::PdfWriteOptions options;
    platform::PdfDocumentInfo info;
    info.author = Marquillo::ProductCredit();
    // The title keeps the extension: "/home/a/Trip.pdf" gives "Trip.pdf".
    info.title = QFileInfo(destination).fileName();
    info.creator = Marquillo::ProductCredit();
    options.info = info;
    return options;
}

// Why the user's `destination` may not be written: a device, a read-only
// file, a file of the program's data folder; empty when it may be.
QString UsersTargetRefused(const QString& destination) {
    platform::Replaceable usersTarget;
    usersTarget.programFolder = platform::DataFolderPathOnly();
    const platform::FileRefusal refusal = platform::WriteTargetRefusal(destination, usersTarget);
    return refusal == platform::FileRefusal::None ? QString() : platform::FileRefusalText(refusal);
}

} // namespace

QSize StoredSize(const QString& path) {
    return platform::PictureFileSize(path);
}

QImage ReadPicture(const QString& path, QString* error) {
    platform::PictureRead read = platform::ReadWholePicture(path, kMaxPictureMegabytes, false);
    // `error` is not touched on success, so a caller that reuses a string must clear it first.
    if (read.picture.isNull() && error)
        *error = read.error;
    return std::move(read.picture);
}

QString UnreadableMessage(const QStringList& names) {
    return tr("These pictures cannot be read:") + QLatin1Char('\n') + names.join(QLatin1Char('\n'));
}

QString StoppedMessage(const QString& name) {
    return UnreadableMessage({name}) + QLatin1Char('\n') +
           L10n::Text("PicturesToPdf", "kNothingWritten",
                      "Nothing was written: the PDF is made only when every picture can be read.");
}

Result Write(ProgramState& state, const QStringList& files, const QString& destination,
             const std::optional<platform::PdfFilter>& filter, const std::function<void()>& step) {
    Result result;
    // The user's target, filtered or not: never one of the program's own files.
    if (const QString refused = UsersTargetRefused(destination); !refused.isEmpty()) {
        Tell(state, Strings::kSaveError() + QLatin1Char('\n') + refused);
        // `stopped` stays false for a refused target, as it does for a failed write; only `ok`
        // tells the caller.
        return result;
    }
    QStringList existing;
    for (const QString& file : files) {
        // Missing files are counted as steps here, before the first page, and the others in
        // pageAt. With 5 files of which 2 are gone, 2 steps come now and up to 3 while the pages
        // are made.
        if (QFileInfo::exists(file))
            existing << file;
        else if (step)
            step();
    }
    if (existing.isEmpty()) {
        Tell(state, Strings::kSaveError() + QLatin1Char('\n') + tr("No listed picture is left."));
        result.stopped = true;
        return result;
    }
    QString unreadable;
    // `index` counts in `existing`, not in `files`: when the first listed file is gone, page 0 is
    // the second one.
    const auto pageAt = [&](int index) {
        const QString& file = existing[index];
        QString error;
        platform::PdfPicturePage page{Marquillo::PictureForPdfPage(ReadPicture(file, &error)), {}};
        if (page.picture.isNull())
            unreadable = QFileInfo(file).fileName();
        if (step)
            step();
        // Once one picture has failed, each later call gives an empty page too, even if its own
        // picture could be read.
        return unreadable.isEmpty() ? page : platform::PdfPicturePage{};
    };
    // The path is a parameter because a filter may have the PDF written somewhere other than
    // `destination`. The title still comes from `destination`, so it never shows the name of such
    // a file.
    const auto writeTo = [&](const QString& path) {
        const platform::PdfWriteResult written = platform::WritePdfFromPictures(
            path, static_cast<int>(existing.size()), pageAt, platform::PdfPictureEncoding::Jpeg, 80,
            OptionsFor(destination));
        return platform::PdfFilterResult{written.ok, written.message};
    };
    const platform::PdfFilterResult written =
        filter ? platform::PdfWriteFiltered(destination, *filter, writeTo) : writeTo(destination);
    // An unreadable picture comes before the writer's own message, so that the user gets one
    // message and it names the picture.
    if (!unreadable.isEmpty())
        Tell(state, StoppedMessage(unreadable));
    else if (!written.ok)
        Tell(state, Strings::kSaveError() + QLatin1Char('\n') + written.message);
    // Both are needed: a write reported as good does not count when a picture was missing from it.
    result.ok = written.ok && unreadable.isEmpty();
    result.stopped = !unreadable.isEmpty();
    result.pages = result.ok ? static_cast<int>(existing.size()) : 0;
    return result;
}

} // namespace PicturesToPdf
