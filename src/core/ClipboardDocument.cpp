/*
 * Turns what the clipboard holds into the path of a file that can be opened. DocumentFromClipboard
 * tries local file URLs, then PDF data, then a picture, then text that names a file. A file
 * already on disk is handed on by its own path, while PDF bytes and pictures first become new
 * files in the state's TempFolder and are marked temporary. When no path results, the document
 * carries a message instead.
 */
#include "core/ClipboardDocument.h"

#include "common/L10n.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "engine/Marquillo.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTemporaryFile>
#include <QUrl>

namespace {

const QString kPdfMime = QStringLiteral("application/pdf");

// The first local, existing file among the clipboard's URLs.
QString LocalFileOf(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (url.isLocalFile() && platform::IsReadableRegularFile(url.toLocalFile())) {
            return url.toLocalFile();
        }
    }
    return {};
}

// A full path written as text, taken as it stands: only an absolute path of
// an existing file, or a file URL naming one.
QString LocalFileOf(const QString& text) {
    if (text.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive)) {
        // Strict parsing turns malformed text into an invalid URL rather than a repaired one, so
        // the list version finds no local file and returns an empty string.
        return LocalFileOf(QList<QUrl>{QUrl(text, QUrl::StrictMode)});
    }
    return QDir::isAbsolutePath(text) && platform::IsReadableRegularFile(text) ? text : QString();
}

// A new private file in the temporary folder; empty when it cannot be made.
QString WriteTemporary(const QString& folder, const QString& suffix, const QByteArray& bytes) {
    // Never the working folder by accident: an empty or relative folder is
    // refused.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        return {};
    }
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral("Clipboard-XXXXXX.") + suffix));
    // Only the name leaves this function, so the file must outlive the QTemporaryFile object; the
    // failure branch therefore removes it by hand.
    file.setAutoRemove(false);
    // The flush makes a write error, such as a full disk, show here while it can still be
    // reported.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        file.remove();
        return {};
    }
    return file.fileName();
}

ClipboardDocument FromPdfData(const QByteArray& bytes, const ProgramState& state) {
    ClipboardDocument document;
    // The declared format is not enough: the bytes must begin with the PDF signature, which also
    // turns away empty data.
    if (!bytes.startsWith("%PDF-")) {
        document.message = kClipboardHoldsNoDocument();
        return document;
    }
    document.path = WriteTemporary(state.TempFolder, QStringLiteral("pdf"), bytes);
    document.temporary = document.ok();
    if (!document.ok()) {
        document.message = Strings::kSaveError();
    }
    return document;
}

ClipboardDocument FromPicture(const QImage& picture, const ProgramState& state) {
    ClipboardDocument document;
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    const QString pictureFile = WriteTemporary(state.TempFolder, QStringLiteral("png"), png);
    if (pictureFile.isEmpty()) {
        document.message = Strings::kSaveError();
        return document;
    }
    const Marquillo::PicToPdfResult made = Marquillo::PicToPdf(state, pictureFile);
    // The PNG only feeds the conversion, so it goes whether or not a PDF was made.
    QFile::remove(pictureFile);
    document.path = made.file;
    document.temporary = made.ok();
    document.message = made.message;
    return document;
}

} // namespace

QString kClipboardHoldsNoDocument() {
    return L10n::Text("App", "kClipboardHoldsNoDocument",
                      "The clipboard holds no PDF document and no picture.");
}

ClipboardDocument DocumentFromClipboard(const QMimeData* data, const ProgramState& state) {
    ClipboardDocument document;
    if (!data) {
        document.message = kClipboardHoldsNoDocument();
        return document;
    }
    if (const QString file = LocalFileOf(data->urls()); !file.isEmpty()) {
        document.path = file;
        return document;
    }
    if (data->hasFormat(kPdfMime)) {
        // This result is final: if the bytes are refused or cannot be written, neither picture nor
        // text is tried.
        return FromPdfData(data->data(kPdfMime), state);
    }
    if (data->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data->imageData());
        // A picture that cannot be decoded falls through to the text.
        if (!picture.isNull()) {
            return FromPicture(picture, state);
        }
    }
    if (data->hasText()) {
        document.path = LocalFileOf(data->text());
    }
    if (!document.ok()) {
        document.message = kClipboardHoldsNoDocument();
    }
    return document;
}
