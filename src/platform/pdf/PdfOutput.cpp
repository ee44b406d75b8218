#include "platform/pdf/PdfOutput.h"

#include "platform/pdf/PdfLibrary.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <QCoreApplication>
#include <QSaveFile>
#include <QTimeZone>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace platform {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("platform::PdfDocument", text);
}

// qpdf's output pipeline into a QSaveFile: the bytes go to a temporary file
// beside the target, which is renamed over it on commit.
class SaveFilePipeline : public Pipeline {
public:
    explicit SaveFilePipeline(QSaveFile& file) : Pipeline("save file", nullptr), file_(file) {}

    void write(unsigned char const* data, size_t length) override {
        const auto size = static_cast<qint64>(length);
        if (file_.write(reinterpret_cast<const char*>(data), size) != size)
            fail();
    }
    void finish() override {
        if (!file_.flush())
            fail();
    }

private:
    // Qt words some system errors (a full disk, a file too large) as
    // "Unknown error"; the system's own words are clearer.
    [[noreturn]] void fail() {
        const int error = errno;
        QString reason = file_.errorString();
        if (error != 0 && (reason.isEmpty() || reason == QLatin1String("Unknown error")))
            reason = QString::fromLocal8Bit(std::strerror(error));
        throw std::runtime_error(reason.toStdString());
    }

    QSaveFile& file_;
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
        {"/Title", info.title},     {"/Author", info.author},   {"/Subject", info.subject},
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

} // namespace

QPDFObjectHandle PdfTextString(const QString& text) {
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

PdfWriteResult PdfWriteOutput(QPDF& pdf, const QString& path, const PdfWriteOptions& options,
                              const std::string& minimumVersion) {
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
        SaveFilePipeline pipeline(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&pipeline);
        writer.setPreserveEncryption(false);
        writer.setMinimumPDFVersion(minimumVersion);
        if (options.staticId)
            writer.setStaticID(true);
        writer.write();
        collectWarnings(pdf, result);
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
