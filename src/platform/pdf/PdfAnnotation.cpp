/*
 * Reads a PDF page's annotations through qpdf into plain structs and prepares their dates and
 * rectangles for display. PdfPageAnnotations walks the page's /Annots array and builds one struct
 * per dictionary; a value of the wrong type becomes an empty field instead of an error. The date
 * stays as raw text there, and the date functions parse it when it is to be shown.
 * PdfDisplayedRect is a separate step that maps a rectangle to the rotated page.
 */
#include "platform/pdf/PdfAnnotation.h"

#include "platform/pdf/PdfLibrary.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfSource.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The type is checked first, so a missing or mistyped entry gives an empty text.
QString textOf(QPDFObjectHandle value) {
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

PdfRect rectOf(QPDFObjectHandle value) {
    if (!value.isRectangle())
        return {};
    const auto r = value.getArrayAsRectangle();
    // One infinite or NaN corner would spoil later geometry, so the whole rectangle becomes empty.
    for (double v : {r.llx, r.lly, r.urx, r.ury}) {
        if (!std::isfinite(v))
            return {};
    }
    return PdfRect::fromCorners(r.llx, r.lly, r.urx, r.ury);
}

PdfAnnotation annotationOf(QPDFObjectHandle dict) {
    PdfAnnotation annotation;
    QPDFObjectHandle subtype = dict.getKey("/Subtype");
    // qpdf returns the name with its slash: "/Text" is stored as "Text".
    if (subtype.isName())
        annotation.subtype = QString::fromStdString(subtype.getName().substr(1));
    annotation.rect = rectOf(dict.getKey("/Rect"));
    annotation.author = textOf(dict.getKey("/T"));
    annotation.contents = textOf(dict.getKey("/Contents"));
    annotation.modifiedRaw = textOf(dict.getKey("/M"));
    QPDFObjectHandle popup = dict.getKey("/Popup");
    if (popup.isDictionary()) {
        annotation.hasPopup = true;
        annotation.popupRect = rectOf(popup.getKey("/Rect"));
        QPDFObjectHandle open = popup.getKey("/Open");
        annotation.popupOpen = open.isBool() && open.getBoolValue();
    }
    return annotation;
}

// Turns the captured offset into a zone: "-", "05", "30" gives -(5 * 3600 + 30 * 60) = -19800
// seconds. Missing hours or minutes count as 0. When ok comes back false, as for 24 hours or 60
// minutes, the zone must not be used.
QTimeZone zoneOf(const QString& sign, const QString& hours, const QString& minutes, bool& ok) {
    ok = true;
    if (sign.isEmpty())
        return QTimeZone(); // no offset: local time, handled by the caller
    if (sign.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0)
        return QTimeZone::utc();
    const int h = hours.isEmpty() ? 0 : hours.toInt();
    const int m = minutes.isEmpty() ? 0 : minutes.toInt();
    ok = h <= 23 && m <= 59;
    const int seconds = (h * 3600 + m * 60) * (sign == QLatin1String("-") ? -1 : 1);
    return QTimeZone(seconds);
}

} // namespace

std::vector<PdfAnnotation> PdfPageAnnotations(const PdfPage& page) {
    std::vector<PdfAnnotation> annotations;
    if (!page.source())
        return annotations;
    // qpdf reports damaged files by exceptions, which must not leave this function.
    try {
        QPDFObjectHandle annots =
            page.source()->pageObject(page.sourceIndex()).getObjectHandle().getKey("/Annots");
        if (!annots.isArray())
            return annotations;
        const int count = std::min(annots.getArrayNItems(), kPdfAnnotationsMaxPerPage);
        for (int i = 0; i < count; ++i) {
            QPDFObjectHandle dict = annots.getArrayItem(i);
            // Entries that are not dictionaries are skipped, but they still count towards the
            // limit.
            if (dict.isDictionary())
                annotations.push_back(annotationOf(dict));
        }
    } catch (const std::exception& e) {
        // A page whose annotations cannot be read shows none; it stays a page.
        qCInfo(lcPdf) << "Annotations of page" << page.sourceIndex() + 1
                      << "unreadable:" << e.what();
        // Drops what was read before the error, so a page gives its whole list or none.
        annotations.clear();
    }
    return annotations;
}

QDateTime PdfDateToDateTime(const QString& text) {
    // Groups 1 to 6 are the year down to the seconds, 7 is the sign or Z, 8 and 9 are the offset's
    // hours and minutes. The anchors reject text with anything left over.
    static const QRegularExpression date(
        QStringLiteral("^(?:D:)?(\\d{4})(\\d{2})?(\\d{2})?(\\d{2})?(\\d{2})?(\\d{2})?"
                       "(?:([Zz+-])(?:(\\d{2})'?(?:(\\d{2})'?)?)?)?$"));
    const QRegularExpressionMatch m = date.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // Months and days default to 1 and times to 0, so "D:2024" means 1 January 2024, 00:00:00.
    auto part = [&m](int i, int absent) {
        return m.hasCaptured(i) ? m.captured(i).toInt() : absent;
    };
    const QDate day(part(1, 0), part(2, 1), part(3, 1));
    const QTime time(part(4, 0), part(5, 0), part(6, 0));
    bool zoneOk = false;
    const QTimeZone zone = zoneOf(m.captured(7), m.captured(8), m.captured(9), zoneOk);
    // The pattern checks digits only; a month 13 or an hour 25 gets through it and is refused
    // here.
    if (!day.isValid() || !time.isValid() || !zoneOk)
        return {};
    // Without an offset, zoneOf returns a default zone that names no place, so the local-time
    // constructor is used.
    return m.captured(7).isEmpty() ? QDateTime(day, time) : QDateTime(day, time, zone);
}

QString PdfDateDisplayText(const QString& text, const QLocale& locale) {
    const QDateTime moment = PdfDateToDateTime(text);
    if (!moment.isValid())
        return QStringLiteral("?");
    return locale.toString(moment.toLocalTime(), locale.dateFormat(QLocale::ShortFormat) +
                                                     QLatin1Char(' ') +
                                                     locale.timeFormat(QLocale::LongFormat));
}

QRectF PdfDisplayedRect(const PdfRect& rect, const PdfRect& mediaBox, int rotation) {
    // The inverse of PdfPictureMatrix: user space (origin at the media box's
    // lower-left, y upwards) to the displayed frame (top-left, y downwards).
    const double x0 = rect.x0 - mediaBox.x0, x1 = rect.x1 - mediaBox.x0;
    const double y0 = rect.y0 - mediaBox.y0, y1 = rect.y1 - mediaBox.y0;
    const double W = mediaBox.width(), H = mediaBox.height();
    // For a 600 by 800 media box at the origin and a rectangle with x 100 to 200 and y 50 to 80,
    // the results as left, top, width, height are: unrotated 100, 720, 100, 30; at 90 degrees 50,
    // 100, 30, 100; at 180 degrees 400, 50, 100, 30; at 270 degrees 720, 400, 30, 100. Quarter
    // turns swap width and height.
    switch (PdfNormalisedRotation(rotation)) {
    case 90:
        return {y0, x0, y1 - y0, x1 - x0};
    case 180:
        return {W - x1, y0, x1 - x0, y1 - y0};
    case 270:
        return {H - y1, W - x1, y1 - y0, x1 - x0};
    default:
        return {x0, H - y1, x1 - x0, y1 - y0};
    }
}

} // namespace platform
