#include "platform/pdf/PdfOutput.h"

#include "platform/pdf/PdfKeptEncryption.h"
#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPictureEncoder.h"
#include "platform/pdf/PdfSharedValues.h"
#include "platform/pdf/PdfSource.h"
#include "platform/pdf/PdfWrittenFile.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <QFileInfo>
#include <QTimeZone>

#include <memory>
#include <stdexcept>

namespace platform {

namespace {

// qpdf's output pipeline into the file being written.
class WrittenFilePipeline : public Pipeline {
public:
    explicit WrittenFilePipeline(PdfWrittenFile& file)
        : Pipeline("written file", nullptr), file_(file) {}

    void write(unsigned char const* data, size_t length) override {
        file_.append(reinterpret_cast<const char*>(data), length);
    }
    // What the file holds is written out when it is finished.
    void finish() override {}

private:
    PdfWrittenFile& file_;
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

// Debug builds only: a run can be told to leave the last page out of what
// it writes (of every file, or with a file name as the value, of that file
// alone), so that the tests see a file that lost a page refused by the
// read-back (PdfWrittenFile), as a real loss would be. Release builds have no
// such switch.
void loseLastPageForTests(QPDF& pdf, const QString& path) {
#ifndef NDEBUG
    if (!qEnvironmentVariableIsSet("MARQUILLO_TEST_LOSE_WRITTEN_PAGE"))
        return;
    const QString only = qEnvironmentVariable("MARQUILLO_TEST_LOSE_WRITTEN_PAGE");
    if (only != QLatin1String("1") && only != QFileInfo(path).fileName())
        return;
    QPDFPageDocumentHelper pages(pdf);
    const std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
    if (!all.empty())
        pages.removePage(all.back());
#else
    (void)pdf;
    (void)path;
#endif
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

// Hands qpdf the bytes of a stream set aside in a spill file, read when it
// writes them, so that they are in memory only then. Bytes that cannot be
// read fail the write: a page never goes out without its stamp.
class SpilledData : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit SpilledData(SpilledBytes bytes) : bytes_(std::move(bytes)) {}
    void provideStreamData(QPDFObjGen const&, Pipeline* pipeline) override {
        const QByteArray bytes = bytes_.read();
        if (bytes.isNull())
            throw std::runtime_error("a stamp's picture set aside in a temporary file could not "
                                     "be read back");
        pipeline->write(reinterpret_cast<const unsigned char*>(bytes.constData()),
                        static_cast<size_t>(bytes.size()));
        pipeline->finish();
    }

private:
    const SpilledBytes bytes_;
};

// `stream`'s data, already encoded with `filter`, written as given (the
// writer would otherwise inflate and deflate them again, on one thread).
void setEncodedData(QPDFObjectHandle stream,
                    std::shared_ptr<QPDFObjectHandle::StreamDataProvider> data, const char* filter,
                    PdfSharedValues& values) {
    stream.replaceStreamData(std::move(data), values.name(filter), QPDFObjectHandle::newNull());
    stream.setFilterOnWrite(false);
}

void setEncodedData(QPDFObjectHandle stream, const QByteArray& bytes, const char* filter,
                    PdfSharedValues& values) {
    setEncodedData(stream, std::make_shared<HeldBytes>(bytes), filter, values);
}

} // namespace

QPDFObjectHandle PdfFilteredStream(QPDF& pdf, const QByteArray& data, QPDFObjectHandle dict,
                                   const char* filter, PdfSharedValues& values) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    stream.replaceDict(dict);
    setEncodedData(stream, data, filter, values);
    return stream;
}

QPDFObjectHandle PdfImageDictionary(int width, int height, QPDFObjectHandle colourSpace, int bits,
                                    PdfSharedValues& values) {
    QPDFObjectHandle d = QPDFObjectHandle::newDictionary();
    d.replaceKey("/Type", values.name("/XObject"));
    d.replaceKey("/Subtype", values.name("/Image"));
    d.replaceKey("/Width", values.integer(width));
    d.replaceKey("/Height", values.integer(height));
    d.replaceKey("/ColorSpace", colourSpace);
    d.replaceKey("/BitsPerComponent", values.integer(bits));
    return d;
}

namespace {

// A palette's colours: a string for a few, which qpdf spells in
// hexadecimal (twice their bytes); a stream of the bytes as they are for
// more, where that saves more than the stream object costs (some 80 bytes).
QPDFObjectHandle PdfColourLookup(QPDF& pdf, const QByteArray& palette) {
    constexpr qsizetype kStreamFrom = 96; // bytes: 32 colours
    if (palette.size() < kStreamFrom)
        return QPDFObjectHandle::newString(palette.toStdString());
    QPDFObjectHandle lookup = QPDFObjectHandle::newStream(&pdf, palette.toStdString());
    lookup.setFilterOnWrite(false); // a palette does not compress
    return lookup;
}

// The colour key that masks out pure white: its palette index, or the
// white RGB triple. A white-keyed picture's see-through pixels are its white
// ones, so a palette of one has white.
QPDFObjectHandle PdfWhiteKey(const PdfEncodedPicture& picture, PdfSharedValues& values) {
    int key = 255;
    if (!picture.palette.isEmpty()) {
        key = 0;
        for (int i = 0; i + 2 < picture.palette.size(); i += 3) {
            if (picture.palette.mid(i, 3) == QByteArray(3, char(0xFF))) {
                key = i / 3;
                break;
            }
        }
    }
    const int components = picture.palette.isEmpty() ? 3 : 1;
    QPDFObjectHandle range = QPDFObjectHandle::newArray();
    for (int c = 0; c < components; ++c) {
        range.appendItem(values.integer(key));
        range.appendItem(values.integer(key));
    }
    return range;
}

} // namespace

void PdfFillImageObject(QPDF& pdf, QPDFObjectHandle stream, const PdfEncodedPicture& picture,
                        PdfSharedValues& values) {
    QPDFObjectHandle colourSpace = values.name("/DeviceRGB");
    if (!picture.palette.isEmpty()) {
        colourSpace = QPDFObjectHandle::newArray();
        colourSpace.appendItem(values.name("/Indexed"));
        colourSpace.appendItem(values.name("/DeviceRGB"));
        colourSpace.appendItem(values.integer(picture.paletteSize - 1));
        colourSpace.appendItem(PdfColourLookup(pdf, picture.palette));
    }
    QPDFObjectHandle image =
        PdfImageDictionary(picture.width, picture.height, colourSpace, 8, values);
    if (picture.whiteKeyed) {
        image.replaceKey("/Mask", PdfWhiteKey(picture, values));
    } else if (!picture.alpha.isEmpty()) {
        const QPDFObjectHandle mask = PdfImageDictionary(
            picture.width, picture.height, values.name("/DeviceGray"), picture.alphaBits, values);
        image.replaceKey("/SMask",
                         PdfFilteredStream(pdf, picture.alpha, mask, "/FlateDecode", values));
    }
    stream.replaceDict(image);
    // compressed on a worker thread
    if (picture.spilledSamples)
        setEncodedData(stream, std::make_shared<SpilledData>(picture.spilledSamples),
                       "/FlateDecode", values);
    else
        setEncodedData(stream, picture.samples, "/FlateDecode", values);
}

QPDFObjectHandle PdfImageObject(QPDF& pdf, const PdfEncodedPicture& picture,
                                PdfSharedValues& values) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf);
    PdfFillImageObject(pdf, stream, picture, values);
    return stream;
}

QPDFObjectHandle PdfTextString(const QString& text) {
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

PdfWriteResult PdfWriteUnfinished(QPDF& pdf, const QString& path, const PdfWriteOptions& options,
                                  const std::string& minimumVersion,
                                  const PdfOutputRequirements& required,
                                  std::unique_ptr<PdfWrittenFile>& written) {
    PdfWriteResult result;
    auto file = std::make_unique<PdfWrittenFile>(path);
    try {
        if (options.info)
            setInfo(pdf, *options.info);
        loseLastPageForTests(pdf, path);
        WrittenFilePipeline pipeline(*file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        writer.setPreserveEncryption(false);
        writer.setMinimumPDFVersion(minimumVersion);
        PdfSource* protection = required.protection;
        const bool encrypt = options.keepEncryption && protection && protection->isEncrypted();
        if (encrypt) // the same method, passwords and permissions as the source
            PdfKeepEncryption(writer, pdf, protection->qpdf(), protection->password());
        else if (options.staticId) // an encrypted file's ID is part of its key
            writer.setStaticID(true);
        writer.write();
        collectWarnings(pdf, result);
        if (file->failed())
            throw std::runtime_error(file->failure().toStdString());
        file->expect(required.pages, encrypt ? protection->password() : std::string());
        file->replaceOnly(required.replaceable);
        file->syncAhead();
        written = std::move(file);
        result.ok = true;
    } catch (const std::exception& e) {
        collectWarnings(pdf, result);
        result.message = PdfSaveFailure(path, QString::fromUtf8(e.what()));
        qCWarning(lcPdf) << "Writing" << PdfDisplayName(path) << "failed:" << e.what();
    }
    return result;
}

PdfWriteResult PdfWriteOutput(QPDF& pdf, const QString& path, const PdfWriteOptions& options,
                              const std::string& minimumVersion,
                              const PdfOutputRequirements& required) {
    std::unique_ptr<PdfWrittenFile> written;
    PdfWriteResult result =
        PdfWriteUnfinished(pdf, path, options, minimumVersion, required, written);
    if (!result.ok)
        return result;
    const PdfWriteResult finished = written->finish();
    result.ok = finished.ok;
    result.message = finished.message;
    return result;
}

} // namespace platform
