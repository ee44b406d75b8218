#include "model/Stampy.h"

#include "common/Strings.h"
#include "core/AppPrefs.h"

#include <QLocale>

// The 30 preset values that have a stamp preference, copied one way or the
// other. StampyName, ID, BKColor_void and OrdreTri have none.
#define MQ_STAMPY_PREF_PAIRS(X)                                                                    \
    X(PicBKColor, Pref_BKColor)                                                                    \
    X(BKColorOn, Pref_BKColorOn)                                                                   \
    X(Counter, Pref_Counter)                                                                       \
    X(CounterAutoIncrement, Pref_IncrementAuto)                                                    \
    X(CounterPrefix, Pref_CounterPrefix)                                                           \
    X(CounterSuffix, Pref_CounterSuffix)                                                           \
    X(DateSetting, Pref_DateSetting)                                                               \
    X(FinalPicSize, Pref_FinalPicSize)                                                             \
    X(PicAlignement, Pref_PicAlignement)                                                           \
    X(PicBorder, Pref_PicBorder)                                                                   \
    X(PicBorderColor, Pref_PicBorderColor)                                                         \
    X(PictureBk, Pref_PictureBk)                                                                   \
    X(PicturePath, Pref_PicturePath)                                                               \
    X(PictureScale, Pref_PictureScale)                                                             \
    X(TextAlignement, Pref_TextAlignement)                                                         \
    X(TextBold, Pref_TextBold)                                                                     \
    X(TextColor, Pref_TextColor)                                                                   \
    X(TextFont, Pref_TextFont)                                                                     \
    X(TextItalic, Pref_TextItalic)                                                                 \
    X(TextSize, Pref_TextSize)                                                                     \
    X(TextUnderLine, Pref_TextUnderline)                                                           \
    X(TheText, Pref_TheText)                                                                       \
    X(TimeSetting, Pref_TimeSetting)                                                               \
    X(TransparentPic, Pref_TransparentPic)                                                         \
    X(TextDiagonal, Pref_TextDiagonal)                                                             \
    X(TextDiagonalAutoAdjust, Pref_TextDiagonalAutoAdjust)                                         \
    X(DocListParPage, Pref_DocListParPage)                                                         \
    X(DocListPositionInd, Pref_DocListPositionInd)                                                 \
    X(DocListX, Pref_DocListX)                                                                     \
    X(DocListY, Pref_DocListY)

void Stampy::CopyToAppPref() const {
    AppPrefs& app = CurrentApp();
#define MQ_TO_PREF(property, pref) app.pref = property;
    MQ_STAMPY_PREF_PAIRS(MQ_TO_PREF)
#undef MQ_TO_PREF
}

void Stampy::LoadFromAppPref() {
    const AppPrefs& app = CurrentApp();
#define MQ_FROM_PREF(property, pref) property = app.pref;
    MQ_STAMPY_PREF_PAIRS(MQ_FROM_PREF)
#undef MQ_FROM_PREF
    StampyName = Strings::kDefault();
}

QString Stampy::StampyPicName() const {
    return QStringLiteral("Stampy_") + QString::number(ID) + QStringLiteral(".png");
}

// The preset's counter and the counter preference advance each from its own
// value, so a difference between them stays as it was.
void Stampy::IncrementCounter() {
    if (!CounterAutoIncrement)
        return;
    ++Counter;
    ++CurrentApp().Pref_Counter;
}

namespace {

// The abbreviated date: the long form with short month and day names.
QString AbbreviatedDateFormat(const QLocale& locale) {
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.replace(QLatin1String("MMMM"), QLatin1String("MMM"));
    format.replace(QLatin1String("dddd"), QLatin1String("ddd"));
    return format;
}

} // namespace

// Stamps print the moment held by the application, not the clock's.
QString Stampy::GetFormattedDate() const {
    const QLocale locale = QLocale::system();
    const QDate date = CurrentApp().d.date();
    switch (DateSetting) {
    case 0:
        return locale.toString(date, QLocale::ShortFormat);
    case 1:
        return locale.toString(date, QLocale::LongFormat);
    case 2:
        return locale.toString(date, AbbreviatedDateFormat(locale));
    default:
        return QString();
    }
}

QString Stampy::GetFormattedTime() const {
    const QLocale locale = QLocale::system();
    const QTime time = CurrentApp().d.time();
    switch (TimeSetting) {
    case 0:
        return locale.toString(time, QLocale::ShortFormat);
    case 1:
        return locale.toString(time, QLocale::LongFormat);
    default:
        return QString();
    }
}
