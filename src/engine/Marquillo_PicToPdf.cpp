#include "engine/Marquillo.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "platform/PictureFile.h"
#include "platform/pdf/PdfFromPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace Marquillo {

QString ProductCredit() {
    return QStringLiteral("Marquillo - www.corvelle.com");
}

namespace {

// Pictures larger than this many megabytes are refused rather than risking
// the memory of the whole program.
constexpr int kMaxPictureMegabytes = 512;

// "<base>.pdf" in `folder`, or "<base>-2.pdf", "<base>-3.pdf"… when a file of
// that name is there already (a picture of the same name with another
// extension was converted before).
QString FreeOutputPath(const QString& folder, const QString& base) {
    const QDir dir(folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n) {
        path = dir.filePath(QStringLiteral("%1-%2.pdf").arg(base).arg(n));
    }
    return path;
}

} // namespace

QImage PictureForPdfPage(const QImage& picture) {
    QImage flat(picture.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        // Transparency would turn black in JPEG data: flatten onto white.
        QPainter painter(&flat);
        painter.drawImage(0, 0, picture);
    }
    if (flat.width() > flat.height()) {
        flat = flat.transformed(QTransform().rotate(90));
    }
    return flat;
}

PicToPdfResult PicToPdfIn(const QString& picturePath, const QString& folder) {
    PicToPdfResult result;
    if (folder.isEmpty()) {
        // Never the working folder by accident.
        result.message = Strings::kSaveError();
        return result;
    }
    const platform::PictureRead read =
        platform::ReadWholePicture(picturePath, kMaxPictureMegabytes, false);
    const QImage& picture = read.picture;
    if (picture.isNull()) {
        result.message =
            QStringLiteral("%1 : %2").arg(QFileInfo(picturePath).fileName(), read.error);
        return result;
    }
    const QString base = QFileInfo(picturePath).completeBaseName();
    const QString output = FreeOutputPath(folder, base);

    platform::PdfWriteOptions options;
    platform::PdfDocumentInfo info;
    info.author = ProductCredit();
    info.title = QFileInfo(output).fileName();
    info.creator = ProductCredit();
    options.info = info;

    const std::vector<platform::PdfPicturePage> pages = {{PictureForPdfPage(picture), {}}};
    const platform::PdfWriteResult written = platform::WritePdfFromPictures(
        output, pages, platform::PdfPictureEncoding::Jpeg, 80, options);
    if (!written.ok) {
        result.message = Strings::kSaveError();
        if (!written.message.isEmpty()) {
            result.message += QStringLiteral("\n") + written.message;
        }
        return result;
    }
    result.file = output;
    return result;
}

PicToPdfResult PicToPdf(const ProgramState& state, const QString& picturePath) {
    return PicToPdfIn(picturePath, state.TempFolder);
}

} // namespace Marquillo
