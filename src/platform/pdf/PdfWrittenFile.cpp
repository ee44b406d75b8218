#include "platform/pdf/PdfWrittenFile.h"

#include "platform/pdf/PdfLibrary.h"

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfDocument", text);
}

// The bytes held in memory before the file is opened, and the size of the
// blocks written after: qpdf writes token by token.
constexpr size_t kHeld = 1 << 20;

} // namespace

QString PdfSaveFailure(const QString& path, const QString& why) {
    return tr("Unable to save the file “%1”: %2.").arg(PdfDisplayName(path), why);
}

PdfWrittenFile::PdfWrittenFile(const QString& path) : path_(path) {
    held_.reserve(kHeld);
}

// A TargetFile destroyed without commit removes its temporary file.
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

void PdfWrittenFile::replaceOnly(const Replaceable& replaceable) {
    replaceable_ = replaceable;
}

bool PdfWrittenFile::open() {
    if (file_)
        return true;
    file_ = std::make_unique<TargetFile>(path_);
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

void PdfWrittenFile::syncAhead() {
    if (!file_ || failed_)
        return;
    writeOut(held_.data(), held_.size());
    held_.clear();
    if (!failed_ && !file_->flush())
        fail();
    if (failed_)
        return;
    try {
        syncing_ =
            std::async(std::launch::async, [handle = file_->handle()] { ::fdatasync(handle); });
    } catch (const std::system_error&) {
        // No thread to be had: the commit syncs the file on its own.
    }
}

namespace {

// The file open as `handle`, of `size` bytes, mapped for reading; unmapped
// with the object.
class MappedFile {
public:
    MappedFile(int handle, size_t size) : size_(size) {
        void* at = size > 0 ? ::mmap(nullptr, size, PROT_READ, MAP_SHARED, handle, 0) : MAP_FAILED;
        data_ = at == MAP_FAILED ? nullptr : static_cast<unsigned char*>(at);
    }
    ~MappedFile() {
        if (data_)
            ::munmap(data_, size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    unsigned char* data() const { return data_; }
    size_t size() const { return size_; }

private:
    unsigned char* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace

// The pages of the file, read back from its temporary file (still open, not
// yet in place) as any reader will find them.
int PdfWrittenFile::readBackPageCount() const {
    const std::string name = "/proc/self/fd/" + std::to_string(file_->handle());
    // The file is parsed from a mapping of it: qpdf reading the file itself
    // seeks and reads again for every object (three times the time, for a
    // long document), and a copy in memory would cost its size. Only the
    // parts read (the cross-reference table, the page objects) are paged in.
    const MappedFile mapped(file_->handle(), static_cast<size_t>(file_->pos()));
    std::optional<Buffer> bytes; // not owning: the mapping's
    if (mapped.data())
        bytes.emplace(mapped.data(), mapped.size());
    QPDF written;
    written.setSuppressWarnings(true);
    if (bytes)
        written.processInputSource(std::make_shared<BufferInputSource>(name, &*bytes),
                                   password_.c_str());
    else
        written.processFile(name.c_str(), password_.c_str());
    return static_cast<int>(QPDFPageDocumentHelper(written).getAllPages().size());
}

PdfWriteResult PdfWrittenFile::finish() {
    PdfWriteResult result;
    try {
        if (syncing_.valid())
            syncing_.wait();
        if (open()) {
            writeOut(held_.data(), held_.size());
            held_.clear();
            if (!failed_ && !file_->flush())
                fail();
        }
        if (failed_)
            throw std::runtime_error(failure_.toStdString());
        QElapsedTimer clock;
        clock.start();
        const int written = readBackPageCount();
        const qint64 readBack = clock.elapsed();
        if (written != pages_)
            throw std::runtime_error(tr("the file written has %1 pages instead of %2")
                                         .arg(written)
                                         .arg(pages_)
                                         .toStdString());
        // The commit syncs the file before it puts it in the target's place.
        file_->replaceOnly(replaceable_);
        if (!file_->commit())
            throw std::runtime_error(file_->errorString().toStdString());
        qCDebug(lcPdf) << "Read back" << written << "pages in" << readBack
                       << "ms, synced and renamed in" << clock.elapsed() - readBack << "ms";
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
