#include "model/StampDateTime.h"

#include <QLocale>

namespace StampDateTime {

namespace {

// The long date with short day and month names; a locale whose long form has
// no names to shorten gets day, short month name and year, so that the three
// forms stay apart.
QString AbbreviatedDate(const QLocale& locale, const QDate& date) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    format.replace(QLatin1String("dddd"), QLatin1String("ddd"));
    const QString text = locale.toString(date, format);
    if (text == locale.toString(date, QLocale::LongFormat) ||
        text == locale.toString(date, QLocale::ShortFormat))
        return locale.toString(date, QStringLiteral("d MMM yyyy"));
    return text;
}

// The long time always shows the seconds.
QString LongTime(const QLocale& locale, const QTime& time) {
    QString format = locale.timeFormat(QLocale::LongFormat);
    if (!format.contains(QLatin1String("ss")) && !format.contains(QLatin1Char('s')))
        format = locale.timeFormat(QLocale::ShortFormat)
                     .replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return locale.toString(time, format);
}

} // namespace

QString Date(const QDateTime& d, qint64 form) {
    const QLocale locale;
    const QDate date = d.date();
    switch (form) {
    case 0:
        return locale.toString(date, QLocale::ShortFormat);
    case 1:
        return locale.toString(date, QLocale::LongFormat);
    case 2:
        return AbbreviatedDate(locale, date);
    default:
        return QString();
    }
}

QString Time(const QDateTime& d, qint64 form) {
    const QLocale locale;
    const QTime time = d.time();
    switch (form) {
    case 0:
        return locale.toString(time, QLocale::ShortFormat);
    case 1:
        return LongTime(locale, time);
    default:
        return QString();
    }
}

} // namespace StampDateTime
