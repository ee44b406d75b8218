#include "platform/pdf/PdfOutput.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPictureEncoder.h"
#include "platform/pdf/PdfSource.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <QCoreApplication>
#include <QSaveFile>
#include <QTimeZone>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfDocument", text);
}

// The largest written file read back from memory rather than from the file.
constexpr qint64 kReadBackInMemory = 16 << 20;

// qpdf's output pipeline into a QSaveFile: the bytes go to a temporary file
// beside the target, which is renamed over it on commit. qpdf writes token by
// token; the bytes are gathered into large blocks first.
class SaveFilePipeline : public Pipeline {
public:
    explicit SaveFilePipeline(QSaveFile& file) : Pipeline("save file", nullptr), file_(file) {
        block_.reserve(kBlock);
    }

    void write(unsigned char const* data, size_t length) override {
        if (failed_)
            return;
        if (block_.size() + length > kBlock)
            flushBlock();
        if (length >= kBlock)
            writeOut(reinterpret_cast<const char*>(data), length);
        else
            block_.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {
        if (failed_)
            return;
        flushBlock();
        if (!file_.flush())
            fail();
    }

    // qpdf finishes pipelines from destructors, where nothing may throw: a
    // failure is recorded, the rest of the output dropped, and the caller
    // asks afterwards.
    bool failed() const { return failed_; }
    QString failure() const { return failure_; }

private:
    static constexpr size_t kBlock = 1 << 20;

    void flushBlock() {
        writeOut(block_.data(), block_.size());
        block_.clear();
    }
    void writeOut(const char* data, size_t length) {
        const auto size = static_cast<qint64>(length);
        if (size > 0 && file_.write(data, size) != size)
            fail();
    }
    // Qt words some system errors (a full disk, a file too large) as
    // "Unknown error"; the system's own words are clearer.
    void fail() {
        const int error = errno;
        failed_ = true;
        failure_ = file_.errorString();
        if (error != 0 && (failure_.isEmpty() || failure_ == QLatin1String("Unknown error")))
            failure_ = QString::fromLocal8Bit(std::strerror(error));
    }

    QSaveFile& file_;
    std::string block_;
    bool failed_ = false;
    QString failure_;
};

std::string pdfDate(const QDateTime& date) {
    const QDateTime d = date.toLocalTime();
    const QDate day = d.date();
    const QTime time = d.time();
    const int offsetMinutes = d.offsetFromUtc() / 60;
    return QUtil::qpdf_time_to_pdf_time(QUtil::QPDFTime(day.year(), day.month(), day.day(),
                                                        time.hour(), time.minute(), time.second(),
                                                        -offsetMinutes));
}

void setInfo(QPDF& pdf, const PdfDocumentInfo& info) {
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    const std::pair<const char*, QString> texts[] = {
        {"/Title", info.title},       {"/Author", info.author},   {"/Subject", info.subject},
        {"/Keywords", info.keywords}, {"/Creator", info.creator}, {"/Producer", info.producer}};
    for (const auto& [key, value] : texts) {
        if (!value.isEmpty())
            dict.replaceKey(key, PdfTextString(value));
    }
    if (info.creationDate.isValid())
        dict.replaceKey("/CreationDate", QPDFObjectHandle::newString(pdfDate(info.creationDate)));
    if (info.modificationDate.isValid())
        dict.replaceKey("/ModDate", QPDFObjectHandle::newString(pdfDate(info.modificationDate)));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(dict));
}

void collectWarnings(QPDF& pdf, PdfWriteResult& result) {
    for (const QPDFExc& warning : pdf.getWarnings()) {
        qCDebug(lcPdf) << "qpdf:" << warning.what();
        result.warnings << QString::fromUtf8(warning.what());
    }
}

// The pages of the file being written, read back from its temporary file
// (still open, not yet in place) as any reader will find them.
int writtenPageCount(const QSaveFile& file, const std::string& password) {
    QPDF written;
    written.setSuppressWarnings(true);
    const std::string name = "/proc/self/fd/" + std::to_string(file.handle());
    // The file's bytes taken in one read and parsed from memory: qpdf reading
    // the file itself seeks and reads again for every object, which costs a
    // small file (a page extracted) more than its parse.
    const qint64 size = file.pos();
    std::string bytes;
    if (size > 0 && size <= kReadBackInMemory) {
        bytes.resize(static_cast<size_t>(size));
        if (::pread(file.handle(), bytes.data(), bytes.size(), 0) != size)
            bytes.clear();
    }
    if (!bytes.empty())
        written.processMemoryFile(name.c_str(), bytes.data(), bytes.size(), password.c_str());
    else
        written.processFile(name.c_str(), password.c_str());
    return static_cast<int>(QPDFPageDocumentHelper(written).getAllPages().size());
}

// Debug builds only: a run can be told to leave the last page out of what
// it writes, so that the tests see a file that lost a page refused by the
// read-back below, as a real loss would be. Release builds have no such
// switch.
void loseLastPageForTests(QPDF& pdf) {
#ifndef NDEBUG
    if (!qEnvironmentVariableIsSet("MARQUILLO_TEST_LOSE_WRITTEN_PAGE"))
        return;
    QPDFPageDocumentHelper pages(pdf);
    const std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
    if (!all.empty())
        pages.removePage(all.back());
#else
    (void)pdf;
#endif
}

void checkPageCount(const QSaveFile& file, const std::string& password, int expected) {
    const int written = writtenPageCount(file, password);
    if (written != expected)
        throw std::runtime_error(tr("the file written has %1 pages instead of %2")
                                     .arg(written)
                                     .arg(expected)
                                     .toStdString());
}

// Hands qpdf the bytes of a stream when it writes them, from the QByteArray
// that holds them (shared, not copied): the encoded pictures of a long
// document are held once, by their placed stamps, not twice.
class HeldBytes : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit HeldBytes(QByteArray bytes) : bytes_(std::move(bytes)) {}
    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override {
        pipeline->write(reinterpret_cast<const unsigned char*>(bytes_.constData()),
                        static_cast<size_t>(bytes_.size()));
        pipeline->finish();
    }

private:
    const QByteArray bytes_;
};

// `stream`'s data: `bytes`, already encoded with `filter`, written as given
// (the writer would otherwise inflate and deflate them again, on one thread).
void setEncodedData(QPDFObjectHandle stream, const QByteArray& bytes, const char* filter) {
    stream.replaceStreamData(std::make_shared<HeldBytes>(bytes), QPDFObjectHandle::newName(filter),
                             QPDFObjectHandle::newNull());
    stream.setFilterOnWrite(false);
}

} // namespace

QPDFObjectHandle PdfFilteredStream(QPDF& pdf, const QByteArray& data, QPDFObjectHandle dict,
                                   const char* filter) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    stream.replaceDict(dict);
    setEncodedData(stream, data, filter);
    return stream;
}

QPDFObjectHandle PdfImageDictionary(int width, int height, QPDFObjectHandle colourSpace, int bits) {
    QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
    d.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    d.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    d.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    d.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    d.replaceKey("/ColorSpace", colourSpace);
    d.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(bits));
    return d;
}

void PdfFillImageObject(QPDF& pdf, QPDFObjectHandle stream, const PdfEncodedPicture& picture) {
    QPDFObjectHandle colourSpace = QPDFObjectHandle::newName("/DeviceRGB");
    if (!picture.palette.isEmpty()) {
        colourSpace = QPDFObjectHandle::newArray();
        colourSpace.appendItem(QPDFObjectHandle::newName("/Indexed"));
        colourSpace.appendItem(QPDFObjectHandle::newName("/DeviceRGB"));
        colourSpace.appendItem(QPDFObjectHandle::newInteger(picture.paletteSize - 1));
        colourSpace.appendItem(QPDFObjectHandle::newString(picture.palette.toStdString()));
    }
    QPDFObjectHandle image = PdfImageDictionary(picture.width, picture.height, colourSpace, 8);
    if (!picture.alpha.isEmpty()) {
        const QPDFObjectHandle mask =
            PdfImageDictionary(picture.width, picture.height,
                               QPDFObjectHandle::newName("/DeviceGray"), picture.alphaBits);
        image.replaceKey("/SMask", PdfFilteredStream(pdf, picture.alpha, mask, "/FlateDecode"));
    }
    stream.replaceDict(image);
    setEncodedData(stream, picture.samples, "/FlateDecode"); // compressed on a worker thread
}

QPDFObjectHandle PdfImageObject(QPDF& pdf, const PdfEncodedPicture& picture) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    PdfFillImageObject(pdf, stream, picture);
    return stream;
}

QPDFObjectHandle PdfTextString(const QString& text) {
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

PdfWriteResult PdfWriteOutput(QPDF& pdf, const QString& path, const PdfWriteOptions& options,
                              const std::string& minimumVersion,
                              const PdfOutputRequirements& required) {
    PdfWriteResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.message =
            tr("Unable to save the file “%1”: %2.").arg(PdfDisplayName(path), file.errorString());
        return result;
    }
    try {
        if (options.info)
            setInfo(pdf, *options.info);
        loseLastPageForTests(pdf);
        SaveFilePipeline pipeline(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        writer.setPreserveEncryption(false);
        writer.setMinimumPDFVersion(minimumVersion);
        PdfSource* protection = required.protection;
        const bool encrypt = options.keepEncryption && protection && protection->isEncrypted();
        if (encrypt) // the same method, passwords and permissions as the source
            writer.copyEncryptionParameters(protection->qpdf());
        else if (options.staticId) // an encrypted file's ID is part of its key
            writer.setStaticID(true);
        writer.write();
        collectWarnings(pdf, result);
        if (pipeline.failed())
            throw std::runtime_error(pipeline.failure().toStdString());
        checkPageCount(file, encrypt ? protection->password() : std::string(), required.pages);
        if (!file.commit())
            throw std::runtime_error(file.errorString().toStdString());
        result.ok = true;
    } catch (const std::exception& e) {
        file.cancelWriting();
        collectWarnings(pdf, result);
        result.message = tr("Unable to save the file “%1”: %2.")
                             .arg(PdfDisplayName(path), QString::fromUtf8(e.what()));
        qCWarning(lcPdf) << "Writing" << PdfDisplayName(path) << "failed:" << e.what();
    }
    return result;
}

} // namespace platform
