// The preset record on its own: zero values, the copy to and from the stamp
// preferences, the counter, the picture file name and the printed date.

#include "../storage/StorageFixture.h"

#include "model/CustomPic.h"
#include "model/PicturesToDraw.h"
#include "model/Stampy.h"

namespace {

using StampyTest = StorageFixture;

// Builds a preset with no field left at zero, false or empty, so that a value lost on the way to
// the preferences and back differs from the source instead of matching a fresh preset by chance.
Stampy SamplePreset() {
    Stampy s;
    s.PicBKColor = QStringLiteral("&h00FFFFFF");
    s.BKColorOn = true;
    s.Counter = 41;
    s.CounterAutoIncrement = true;
    s.CounterPrefix = QStringLiteral("P-");
    s.CounterSuffix = QStringLiteral("/A");
    s.DateSetting = 2;
    s.FinalPicSize = QStringLiteral("A4");
    s.PicAlignement = 3;
    s.PicBorder = true;
    s.PicBorderColor = QStringLiteral("&h00123456");
    s.PictureBk = true;
    s.PicturePath = QStringLiteral("ORLIVE");
    s.PictureScale = 37.5;
    s.TextAlignement = 3;
    s.TextBold = true;
    s.TextColor = QStringLiteral("&h000000FF");
    s.TextFont = QStringLiteral("DejaVu Sans");
    s.TextItalic = true;
    s.TextSize = 22;
    s.TextUnderLine = true;
    s.TheText = QStringLiteral("<Counter>");
    s.TimeSetting = 1;
    s.TransparentPic = true;
    s.TextDiagonal = true;
    s.TextDiagonalAutoAdjust = true;
    s.DocListParPage = true;
    s.DocListPositionInd = 3;
    s.DocListX = -7;
    s.DocListY = 9;
    s.StampyName = QStringLiteral("Sample");
    s.ID = 12;
    // Like StampyName and ID, this field and OrdreTri do not travel through the preferences; they
    // are filled so the round trip can show that they stay behind.
    s.BKColor_void = QStringLiteral("old");
    s.OrdreTri = 5;
    return s;
}

TEST_F(StampyTest, NewPresetIsEmpty) {
    const Stampy s;
    EXPECT_TRUE(s.StampyName.isEmpty());
    EXPECT_EQ(s.Counter, 0);
    EXPECT_EQ(s.PictureScale, 0.0);
    EXPECT_FALSE(s.CounterAutoIncrement);
    EXPECT_EQ(s.ID, 0);
    // The file name is built from the ID alone, so a preset that has not been given an ID yields
    // the name with 0.
    EXPECT_EQ(s.StampyPicName(), QStringLiteral("Stampy_0.png"));
    Stampy stored;
    stored.ID = 12;
    EXPECT_EQ(stored.StampyPicName(), QStringLiteral("Stampy_12.png"));
}

TEST_F(StampyTest, PreferencesRoundTripCarriesThirtyValues) {
    // 99 differs from the sample's ID of 12, so a copy that also wrote the ID of the preset in use
    // would be noticed.
    app.Pref_StampyToUseID = 99;
    const Stampy source = SamplePreset();
    source.CopyToAppPref(app);
    EXPECT_EQ(app.Pref_StampyToUseID, 99);
    EXPECT_EQ(app.Pref_BKColor, QStringLiteral("&h00FFFFFF"));
    EXPECT_TRUE(app.Pref_IncrementAuto);
    EXPECT_TRUE(app.Pref_TextUnderline);
    EXPECT_EQ(app.Pref_PictureScale, 37.5);

    Stampy copy;
    copy.LoadFromAppPref(app);
    EXPECT_EQ(copy.StampyName, QStringLiteral("Default"));
    EXPECT_EQ(copy.ID, 0);
    EXPECT_TRUE(copy.BKColor_void.isEmpty());
    EXPECT_EQ(copy.OrdreTri, 0);
    // The expected preset is the source with the four untransported fields set to what a loaded
    // copy holds. Comparing the two exports then checks the remaining values in one step.
    Stampy expected = source;
    expected.StampyName = copy.StampyName;
    expected.ID = 0;
    expected.BKColor_void.clear();
    expected.OrdreTri = 0;
    EXPECT_EQ(copy.ExportOneStampy(), expected.ExportOneStampy());
}

TEST_F(StampyTest, CounterAdvancesPresetAndPreferenceApart) {
    Stampy s;
    s.Counter = 5;
    app.Pref_Counter = 9;
    // Without CounterAutoIncrement the call changes neither counter. With it, both go up by one
    // from their own start: 5 to 6 and 9 to 10. The different starts would expose one being copied
    // over the other.
    s.IncrementCounter(app);
    EXPECT_EQ(s.Counter, 5);
    EXPECT_EQ(app.Pref_Counter, 9);
    s.CounterAutoIncrement = true;
    s.IncrementCounter(app);
    EXPECT_EQ(s.Counter, 6);
    EXPECT_EQ(app.Pref_Counter, 10);
}

TEST_F(StampyTest, DateAndTimeComeFromTheApplicationMoment) {
    app.d = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));
    Stampy s;
    // Expected texts come from the same system locale, so the test does not depend on the regional
    // settings of the machine.
    const QLocale locale = QLocale::system();
    EXPECT_EQ(s.GetFormattedDate(app.d), locale.toString(QDate(2024, 3, 7), QLocale::ShortFormat));
    s.DateSetting = 1;
    EXPECT_EQ(s.GetFormattedDate(app.d), locale.toString(QDate(2024, 3, 7), QLocale::LongFormat));
    // Setting 2 is checked just for giving some text, while 3 switches the date off.
    s.DateSetting = 2;
    EXPECT_FALSE(s.GetFormattedDate(app.d).isEmpty());
    s.DateSetting = 3;
    EXPECT_TRUE(s.GetFormattedDate(app.d).isEmpty());
    s.TimeSetting = 0;
    const QString time = s.GetFormattedTime(app.d);
    EXPECT_EQ(time, locale.toString(QTime(14, 5, 9), QLocale::ShortFormat));
    // Formatting the same moment again must give the same text, so the call may not use up or
    // alter its input.
    EXPECT_EQ(s.GetFormattedTime(app.d), time);
    s.TimeSetting = 2;
    EXPECT_TRUE(s.GetFormattedTime(app.d).isEmpty());
}

TEST(PlacedStampTest, NewAndDefaultPosition) {
    const PicturesToDraw page;
    EXPECT_EQ(page.PageNumber, 0);
    EXPECT_TRUE(page.ThePictures.empty());
    CustomPic stamp(40, 20);
    EXPECT_EQ(stamp.Multiple, 0);
    EXPECT_FALSE(stamp.IsSelected);
    EXPECT_FALSE(stamp.IsPageNumberPic);
    EXPECT_TRUE(stamp.TheText.isEmpty());
    EXPECT_EQ(stamp.Picture.size(), QSize(40, 20));
    // Set before the position is added, to show that AddDefaultStampingPos leaves the counter
    // alone, also when the name is empty.
    stamp.TheCounter = 3;
    stamp.AddDefaultStampingPos(QString(), 0, 0);
    EXPECT_TRUE(stamp.DefaultStampingPos.isEmpty());
    EXPECT_EQ(stamp.DefaultX, 0);
    EXPECT_EQ(stamp.TheCounter, 3);
    stamp.AddDefaultStampingPos(QStringLiteral("Top right"), -20, 20);
    EXPECT_EQ(stamp.DefaultStampingPos, QStringLiteral("Top right"));
    EXPECT_EQ(stamp.DefaultY, 20);
}

} // namespace
