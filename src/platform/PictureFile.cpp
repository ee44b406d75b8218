#include "platform/PictureFile.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PictureFile", text);
}

// The file as the reader sees it, noting every read that found the data at
// its end, or that asked for more than was left.
class WatchedFile : public QIODevice {
public:
    explicit WatchedFile(const QString& path) : file_(path) {}

    bool openFile() {
        return file_.open(QIODevice::ReadOnly) && open(QIODevice::ReadOnly | QIODevice::Unbuffered);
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

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        if (maxSize > 0 && file_.pos() + maxSize > file_.size())
            askedPastEnd_ = true;
        const qint64 got = file_.read(data, maxSize);
        if (got == 0 && maxSize > 0)
            readAtEnd_ = true;
        return got;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile file_;
    bool readAtEnd_ = false;
    bool askedPastEnd_ = false;
};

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
    if (const FileRefusal refusal = RegularFileRefusal(path); refusal != FileRefusal::None) {
        read.error = FileRefusalText(refusal);
        return read;
    }
    WatchedFile file(path);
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
    if (!IsReadableRegularFile(path))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(false);
    return reader.canRead() ? reader.size() : QSize();
}

} // namespace platform
