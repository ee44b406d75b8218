#include "platform/PictureFile.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PictureFile", text);
}

// The file as the reader sees it, through the descriptor opened once,
// noting every read that found the data at its end, or that asked for more
// than was left, and refusing to go past `limit` bytes.
class WatchedFile : public QIODevice {
public:
    WatchedFile(const OpenedFile& opened, qint64 limit) : opened_(opened), limit_(limit) {}

    bool openFile() {
        return file_.open(opened_.descriptor(), QIODevice::ReadOnly,
                          QFileDevice::DontCloseHandle) &&
               open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return file_.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && file_.seek(pos); }

    // A read that found nothing left: the reader wanted more than the file
    // holds (a complete picture ends where its data does).
    bool readAtEnd() const { return readAtEnd_; }
    // A read asking beyond the end (a reader that reads ahead does so at
    // the end of a complete picture too).
    bool askedPastEnd() const { return askedPastEnd_; }
    // The reader went on past the limit: the file holds more than a picture
    // of the allowed size could (or grows while it is read).
    bool pastLimit() const { return pastLimit_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (maxSize > 0 && file_.pos() + maxSize > file_.size())
            askedPastEnd_ = true;
        if (file_.pos() >= limit_ && maxSize > 0) {
            pastLimit_ = true;
            return -1;
        }
        const qint64 got = file_.read(data, std::min(maxSize, limit_ - file_.pos()));
        if (got == 0 && maxSize > 0)
            readAtEnd_ = true;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const OpenedFile& opened_;
    const qint64 limit_;
    QFile file_;
    bool readAtEnd_ = false;
    bool askedPastEnd_ = false;
    bool pastLimit_ = false;
};

// Room for the header of a picture file beside its pixels.
constexpr qint64 kHeaderBytes = qint64(1) << 20;
// The size of a picture may stand anywhere in its file (a TIFF's directory
// often comes last): a lookup seeks to it, and reads little.
constexpr qint64 kSizeLookupBytes = qint64(2) << 30;

// Whether the reader of `format` ran out of data where its reader would not
// say so. The BMP reader asks for each row exactly, so any read past the end
// is a row missing; the JPEG and GIF readers read ahead, and only a read that
// found nothing left tells. The PNG and TIFF readers report a file cut short
// themselves (and the PNG reader looks past the end of a whole file).
bool EndedTooSoon(const WatchedFile& file, const QByteArray& format) {
    if (format == "bmp")
        return file.askedPastEnd();
    if (format == "jpeg" || format == "gif")
        return file.readAtEnd();
    return false;
}

} // namespace

PictureRead ReadWholePicture(const QString& path, int maxMegabytes, bool autoTransform) {
    PictureRead read;
    const FileOpening opening = OpenRegularFile(path);
    if (!opening.file) {
        read.error = FileRefusalText(opening.refusal);
        return read;
    }
    // A picture file holds no more than its pixels as decoded (at most what
    // the decoding is allowed) and its header.
    WatchedFile file(*opening.file, qint64(maxMegabytes) * 1024 * 1024 + kHeaderBytes);
    if (!file.openFile()) {
        read.error = tr("it cannot be opened");
        return read;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(autoTransform);
    reader.setAllocationLimit(maxMegabytes);
    // Known from the first bytes; the reader forgets it once it has read.
    const QByteArray format = reader.format();
    QImage picture = reader.read();
    if (file.pastLimit()) {
        read.error = FileRefusalText(FileRefusal::TooLarge);
        return read;
    }
    if (picture.isNull()) {
        read.error = reader.errorString();
        return read;
    }
    if (EndedTooSoon(file, format)) {
        read.error = tr("the file ends before the picture does");
        return read;
    }
    read.picture = std::move(picture);
    return read;
}

QSize PictureFileSize(const QString& path) {
    const FileOpening opening = OpenRegularFile(path);
    if (!opening.file)
        return {};
    WatchedFile file(*opening.file, kSizeLookupBytes);
    if (!file.openFile())
        return {};
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    return reader.canRead() ? reader.size() : QSize();
}

} // namespace platform
