/*
 * Turns one PDF into another by running Ghostscript as a child process, and wraps that run in the
 * temporary files a save needs. PdfWriteFiltered has the caller's `write` fill a first temporary
 * file, PdfFilter::apply turn it into a second, and then `place` or PlaceFile bring that one to
 * the target; each step runs only when the one before succeeded. A run counts as good only after
 * its output has been opened and its pages counted. Failures come back as a PdfFilterResult
 * holding a translated message.
 */
#include "platform/pdf/PdfFilter.h"

#include "platform/QuitSignals.h"
#include "platform/WriteTarget.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfWrittenFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfFilter", text);
}

// An absolute path must name an executable file itself and is not searched for; anything else goes
// through the PATH lookup. An empty result means "not found", which is what both callers test.
QString program(const PdfFilterSettings& settings) {
    const QFileInfo given(settings.ghostscript);
    if (given.isAbsolute())
        return given.isExecutable() && given.isFile() ? given.absoluteFilePath() : QString();
    return QStandardPaths::findExecutable(settings.ghostscript);
}

// A file that does not open gives -1, a value no real document has, so callers can tell failure
// from a count.
int pageCountOf(const QString& path) {
    const PdfOpenResult opened = PdfDocument::open(path);
    return opened.ok() ? opened.document->pageCount() : -1;
}

// The end of what the program wrote, enough to tell what went wrong.
QString lastWords(QProcess& process) {
    const QString text =
        QString::fromLocal8Bit(process.readAllStandardError() + process.readAllStandardOutput())
            .trimmed();
    // The text ends up inside a message to the user, so only its tail is kept. Empty text makes
    // apply show the exit code instead.
    return text.right(300);
}

} // namespace

QString PdfFilter::id() const {
    switch (kind_) {
    case PdfFilterKind::GrayTone:
        return QStringLiteral("gray-tone");
    case PdfFilterKind::ReduceFileSize:
        return QStringLiteral("reduce-file-size");
    }
    return {};
}

QString PdfFilter::displayName() const {
    switch (kind_) {
    case PdfFilterKind::GrayTone:
        return tr("Gray Tone");
    case PdfFilterKind::ReduceFileSize:
        return tr("Reduce File Size");
    }
    return {};
}

QStringList PdfFilter::arguments(const QString& input, const QString& output) const {
    // Absolute paths never start with "-"; "%" in an output name is a page
    // number pattern to Ghostscript unless doubled.
    QString out = QFileInfo(output).absoluteFilePath();
    // For example "/tmp/50%.pdf" is passed as "/tmp/50%%.pdf". The input path is not a pattern and
    // stays as it is.
    out.replace(QLatin1Char('%'), QLatin1String("%%"));
    // -dBATCH and -dNOPAUSE keep Ghostscript from waiting at a prompt, where it would sit until
    // the time limit.
    QStringList args = {"-dSAFER", "-dBATCH", "-dNOPAUSE", "-dQUIET", "-sDEVICE=pdfwrite"};
    if (kind_ == PdfFilterKind::GrayTone)
        args << "-sColorConversionStrategy=Gray"
             << "-dProcessColorModel=/DeviceGray";
    else
        args << "-dPDFSETTINGS=/ebook";
    args << "-o" << out << QFileInfo(input).absoluteFilePath();
    return args;
}

PdfFilterResult PdfFilter::apply(const QString& input, const QString& output) const {
    PdfFilterResult result;
    // Both places are filled by one two-argument arg() call, so a "%1" inside Ghostscript's own
    // words is not taken for a placeholder.
    const QString failed = tr("The filter “%1” could not be applied: %2");
    const QString gs = program(settings_);
    if (gs.isEmpty()) {
        result.message = failed.arg(displayName(), tr("Ghostscript (gs) is not installed."));
        return result;
    }
    QProcess process;
    platform::UnblockQuitSignalsInChild(process);
    process.start(gs, arguments(input, output));
    if (!process.waitForStarted()) {
        result.message = failed.arg(displayName(), process.errorString());
        return result;
    }
    if (!process.waitForFinished(settings_.timeLimitMs)) {
        process.kill();
        // kill() only asks for the end; waiting here lets the child be gone before `process` is
        // destroyed.
        process.waitForFinished();
        result.message = failed.arg(displayName(), tr("Ghostscript took too long."));
        return result;
    }
    // The exit code means something only after a normal exit, so a crash is tested first.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString words = lastWords(process);
        result.message = failed.arg(
            displayName(), tr("Ghostscript failed (%1).")
                               .arg(words.isEmpty() ? QString::number(process.exitCode()) : words));
        return result;
    }
    // An exit code of 0 does not prove a complete file: 12 pages in and 11 out is refused. The
    // input's -1 is tested separately, since two unreadable files would otherwise compare equal.
    const int expected = pageCountOf(input);
    if (expected < 0 || pageCountOf(output) != expected) {
        result.message = failed.arg(displayName(), tr("its output is not a complete document."));
        return result;
    }
    qCDebug(lcPdf) << "Filter" << id() << "applied to" << PdfDisplayName(input);
    result.ok = true;
    return result;
}

std::vector<PdfFilter> PdfAvailableFilters(const PdfFilterSettings& settings) {
    if (program(settings).isEmpty())
        return {};
    return {PdfFilter(PdfFilterKind::GrayTone, settings),
            PdfFilter(PdfFilterKind::ReduceFileSize, settings)};
}

PdfFilterResult
PdfWriteFiltered(const QString& target, const PdfFilter& filter,
                 const std::function<PdfFilterResult(const QString& file)>& write,
                 const std::function<PdfFilterResult(const QString& filtered)>& place) {
    const QDir folder(QFileInfo(WriteTargetPath(target)).absolutePath());
    QTemporaryFile unfiltered(folder.filePath(QStringLiteral(".unfiltered-XXXXXX.pdf")));
    QTemporaryFile filtered(folder.filePath(QStringLiteral(".filtered-XXXXXX.pdf")));
    // Opening creates the files and settles their names, which the steps below use to reach them.
    if (!unfiltered.open() || !filtered.open())
        return {false, tr("Unable to save the file “%1”: the folder cannot be written.")
                           .arg(PdfDisplayName(target))};
    PdfFilterResult result = write(unfiltered.fileName());
    if (result.ok)
        result = filter.apply(unfiltered.fileName(), filtered.fileName());
    // With `place`, the filtered file remains temporary and is deleted on return, so `place` must
    // be done with it by then.
    if (result.ok && place) {
        result = place(filtered.fileName());
    } else if (result.ok) {
        if (const QString why = PlaceFile(filtered.fileName(), target); !why.isEmpty())
            result = {false, PdfSaveFailure(target, why)};
        else
            filtered.setAutoRemove(false); // it is the target now
    }
    // The user knows the file asked for, not the steps on the way to it.
    for (const QTemporaryFile* step : {&unfiltered, &filtered})
        result.message.replace(QFileInfo(step->fileName()).fileName(), PdfDisplayName(target));
    return result;
}

} // namespace platform
