#include "platform/pdf/PdfWrittenFile.h"

#include "platform/pdf/PdfLibrary.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QCoreApplication>
#include <QSaveFile>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfDocument", text);
}

// The bytes held in memory before the file is opened, and the size of the
// blocks written after: qpdf writes token by token.
constexpr size_t kHeld = 1 << 20;

// The largest file read back from memory rather than from the file.
constexpr qint64 kReadBackInMemory = 16 << 20;

} // namespace

QString PdfSaveFailure(const QString& path, const QString& why) {
    return tr("Unable to save the file “%1”: %2.").arg(PdfDisplayName(path), why);
}

PdfWrittenFile::PdfWrittenFile(const QString& path) : path_(path) {
    held_.reserve(kHeld);
}

// A QSaveFile destroyed without commit removes its temporary file.
PdfWrittenFile::~PdfWrittenFile() = default;

void PdfWrittenFile::append(const char* data, size_t length) {
    if (failed_)
        return;
    if (held_.size() + length > kHeld) {
        if (!open())
            return;
        writeOut(held_.data(), held_.size());
        held_.clear();
    }
    if (length >= kHeld)
        writeOut(data, length);
    else
        held_.append(data, length);
}

void PdfWrittenFile::expect(int pages, std::string password) {
    pages_ = pages;
    password_ = std::move(password);
}

bool PdfWrittenFile::open() {
    if (file_)
        return true;
    file_ = std::make_unique<QSaveFile>(path_);
    if (file_->open(QIODevice::WriteOnly))
        return true;
    failed_ = true;
    failure_ = file_->errorString();
    return false;
}

void PdfWrittenFile::writeOut(const char* data, size_t length) {
    const auto size = static_cast<qint64>(length);
    if (!failed_ && size > 0 && file_->write(data, size) != size)
        fail();
}

// Qt words some system errors (a full disk, a file too large) as "Unknown
// error"; the system's own words are clearer.
void PdfWrittenFile::fail() {
    const int error = errno;
    failed_ = true;
    failure_ = file_->errorString();
    if (error != 0 && (failure_.isEmpty() || failure_ == QLatin1String("Unknown error")))
        failure_ = QString::fromLocal8Bit(std::strerror(error));
}

// The pages of the file, read back from its temporary file (still open, not
// yet in place) as any reader will find them.
int PdfWrittenFile::readBackPageCount() const {
    QPDF written;
    written.setSuppressWarnings(true);
    const std::string name = "/proc/self/fd/" + std::to_string(file_->handle());
    // The file's bytes taken in one read and parsed from memory: qpdf reading
    // the file itself seeks and reads again for every object, which costs a
    // small file (a page extracted) more than its parse.
    const qint64 size = file_->pos();
    std::string bytes;
    if (size > 0 && size <= kReadBackInMemory) {
        bytes.resize(static_cast<size_t>(size));
        if (::pread(file_->handle(), bytes.data(), bytes.size(), 0) != size)
            bytes.clear();
    }
    if (!bytes.empty())
        written.processMemoryFile(name.c_str(), bytes.data(), bytes.size(), password_.c_str());
    else
        written.processFile(name.c_str(), password_.c_str());
    return static_cast<int>(QPDFPageDocumentHelper(written).getAllPages().size());
}

PdfWriteResult PdfWrittenFile::finish() {
    PdfWriteResult result;
    try {
        if (open()) {
            writeOut(held_.data(), held_.size());
            held_.clear();
            if (!failed_ && !file_->flush())
                fail();
        }
        if (failed_)
            throw std::runtime_error(failure_.toStdString());
        const int written = readBackPageCount();
        if (written != pages_)
            throw std::runtime_error(tr("the file written has %1 pages instead of %2")
                                         .arg(written)
                                         .arg(pages_)
                                         .toStdString());
        // The commit syncs the file before it renames it over the target.
        if (!file_->commit())
            throw std::runtime_error(file_->errorString().toStdString());
        result.ok = true;
    } catch (const std::exception& e) {
        if (file_)
            file_->cancelWriting();
        result.message = PdfSaveFailure(path_, QString::fromUtf8(e.what()));
        qCWarning(lcPdf) << "Writing" << PdfDisplayName(path_) << "failed:" << e.what();
    }
    return result;
}

} // namespace platform
