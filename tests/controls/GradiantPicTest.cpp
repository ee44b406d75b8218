/*
 * Checks a builder that turns its fields into a button picture. Changes to the fields take effect
 * at BuildPicButton, and GetPic then hands out the result, which is null before the first build or
 * when the height is zero. The pixel tests switch off corners, border or gradient so that a single
 * feature decides each sample.
 */
#include "controls/GradiantPic.h"

#include "ControlTestSupport.h"

using ControlTest::Rgb;

namespace {

// Everything but the size keeps its default, and several tests rely on those defaults for colours,
// border and corner.
GradiantPic Sized(int w, int h) {
    GradiantPic pic;
    pic.Width = w;
    pic.Height = h;
    return pic;
}

TEST(GradiantPic, NoPictureBeforeTheFirstBuild) {
    EXPECT_TRUE(GradiantPic().GetPic().isNull());
}

TEST(GradiantPic, RowsRunFromStartToEndColour) {
    GradiantPic pic = Sized(40, 20);
    pic.Corner = 0;
    pic.HasBorder = false;
    pic.BuildPicButton();
    const QImage img = pic.GetPic();
    ASSERT_EQ(img.size(), QSize(40, 20));
    EXPECT_EQ(Rgb(img, 0, 0), 0xFFFFFFu);
    // The default ends are 255 and 230: row 10 of 20 gives 242.5, cut to 0xF2, and row 19 gives
    // 231.25, cut to 0xE7.
    EXPECT_EQ(Rgb(img, 20, 10), 0xF2F2F2u);
    EXPECT_EQ(Rgb(img, 39, 19), 0xE7E7E7u);
}

TEST(GradiantPic, SquareOutlineInTheBorderColour) {
    GradiantPic pic = Sized(40, 20);
    pic.Corner = 0;
    pic.BorderColor = QColor(0xFF0000u);
    pic.BuildPicButton();
    const QImage img = pic.GetPic();
    EXPECT_EQ(Rgb(img, 0, 10), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 39, 10), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 20, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 20, 19), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 20, 10), 0xF2F2F2u);
}

TEST(GradiantPic, RoundedCornersLeaveTheOutermostPixelsUntouched) {
    GradiantPic pic = Sized(40, 20);
    pic.HasBorder = false;
    pic.StartColor = pic.EndColor = QColor(0x000000u);
    pic.BuildPicButton();
    const QImage img = pic.GetPic();
    EXPECT_EQ(Rgb(img, 1, 0), 0xFFFFFFu); // row 0 starts at x = 2
    EXPECT_EQ(Rgb(img, 2, 0), 0x000000u);
    EXPECT_EQ(Rgb(img, 0, 1), 0xFFFFFFu); // row 1 starts at x = 1
    EXPECT_EQ(Rgb(img, 0, 2), 0x000000u);
}

TEST(GradiantPic, EmptyCaptionDrawsNoTextAndACaptionDoes) {
    GradiantPic pic = Sized(80, 20);
    pic.Corner = 0;
    pic.HasBorder = false;
    pic.StartColor = pic.EndColor = QColor(0xFFFFFFu);
    pic.TextSize = 14;
    pic.TextBold = true;
    pic.BuildPicButton();
    EXPECT_TRUE(ControlTest::BoundsNear(pic.GetPic(), 0xFFFFFFu, 0) == QRect(0, 0, 80, 20));
    pic.Caption = QStringLiteral("HH");
    pic.BuildPicButton();
    const QRect text = ControlTest::DrawnBounds(pic.GetPic().copy(), 0xFFFFFFu);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_LE(text.left(), 2); // captions start at the left edge
}

TEST(GradiantPic, ABuildLeavesEarlierPicturesAsTheyWere) {
    GradiantPic pic = Sized(10, 10);
    pic.BuildPicButton();
    const QImage first = pic.GetPic();
    // A deep copy is needed for the comparison. QImage shares its pixels, so a build that painted
    // into the old buffer would change the first picture too.
    const QImage copy = first.copy();
    pic.StartColor = pic.EndColor = QColor(0x000000u);
    pic.BuildPicButton();
    EXPECT_EQ(first, copy);
    EXPECT_NE(pic.GetPic(), first);
}

TEST(GradiantPic, ZeroHeightGivesNoPicture) {
    GradiantPic pic = Sized(10, 0);
    pic.BuildPicButton();
    EXPECT_TRUE(pic.GetPic().isNull());
}

} // namespace
