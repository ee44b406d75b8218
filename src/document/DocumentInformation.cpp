#include "document/DocumentInformation.h"

#include "document/DocumentModel.h"

#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace {

// A length cut toward zero to a whole number of points. The length is first
// taken to a millionth of a point, so that a width that the subtraction of
// two corners leaves a hair below a whole number (100.1 - 0.1) keeps that
// number.
QString WholePoints(double length) {
    double whole = std::trunc(std::round(length * 1e6) / 1e6);
    if (whole == 0 || !std::isfinite(whole))
        whole = 0; // no "-0", and nothing but digits
    return QString::number(whole, 'f', 0);
}

DocumentPageInformation PageInformation(const DocumentModel& document, int index) {
    DocumentPageInformation row;
    row.number = QString::number(index + 1);
    const std::shared_ptr<platform::PdfPage> page = document.page(index);
    for (int box = 0; box < 5; ++box) {
        row.boxes[static_cast<std::size_t>(box)] =
            page ? DocumentInformation::BoxSizeText(page->box(static_cast<platform::PdfBox>(box)))
                 : QStringLiteral("-");
    }
    row.rotation = QString::number(document.rotation(index));
    return row;
}

} // namespace

DocumentInformation DocumentInformation::Of(const DocumentModel& document,
                                            const QString& sourceFile) {
    DocumentInformation values;
    const QFileInfo file(sourceFile);
    values.fileName = file.fileName();
    values.path = file.absoluteFilePath();
    const int count = document.pageCount();
    values.pageCount = QString::number(count);
    values.pages.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        values.pages.push_back(PageInformation(document, i));

    const platform::PdfDocument& pdf = document.pdf();
    const platform::PdfDocumentInfo info = pdf.info();
    values.properties[Title] = TextOrDash(info.title);
    values.properties[Author] = TextOrDash(info.author);
    values.properties[Producer] = TextOrDash(info.producer);
    values.properties[Subject] = TextOrDash(info.subject);
    values.properties[Creator] = TextOrDash(info.creator);
    values.properties[CreationDate] = DateText(info.creationDate);
    values.properties[ModificationDate] = DateText(info.modificationDate);
    values.properties[Keywords] = KeywordsText(info.keywords);
    values.properties[Version] = VersionText(pdf.majorVersion(), pdf.minorVersion());
    return values;
}

QString DocumentInformation::BoxSizeText(const platform::PdfRect& box) {
    return WholePoints(box.width()) + QStringLiteral(" * ") + WholePoints(box.height());
}

QString DocumentInformation::TextOrDash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QString DocumentInformation::DateText(const QDateTime& date) {
    if (!date.isValid())
        return QStringLiteral("-");
    return QLocale().toString(date.toLocalTime(), QLocale::ShortFormat);
}

QString DocumentInformation::KeywordsText(const QString& keywords) {
    // The file holds the keywords as one text; its words, however spaced or
    // broken over lines, are shown one blank apart.
    return TextOrDash(keywords.simplified());
}

QString DocumentInformation::VersionText(int major, int minor) {
    return QStringLiteral("PDF Version ") + QString::number(major) + QLatin1Char('.') +
           QString::number(minor);
}
