// The module's composition of the current preset, its stamp sizes and its
// named placement.

#include "EngineModelFixture.h"

#include "common/Strings.h"

#include <vector>

namespace {

using ComposeTest = EngineModelTest;

// These tests compose stamp pictures from a current preset and check their pixels, then check how
// size names and position names turn into points. Composition reads module-wide values, namely the
// current size, the loaded picture, its scaled copies and the pixel factor, and leaves its result
// in Marquillo::DrawingPic, so the order in which a test sets them matters. Colours are compared
// without alpha. Sizes are in points, and the full picture has BigPicFactor pixels per point while
// the preview has one.
int CountColour(const QImage& img, QRgb rgb) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            n += (img.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF) ? 1 : 0;
        }
    }
    return n;
}

// A refusal carries a message for the user as well as a failed result, so the caller has something
// to show.
TEST_F(ComposeTest, RefusedWithoutACurrentPreset) {
    const auto result = Marquillo::ComputeTheDrawingPic(state);
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.message.isEmpty());
}

TEST_F(ComposeTest, RefusedForASizeBelowOnePoint) {
    MakeCurrent(AddPreset(1, 1));
    // The width is overwritten after MakeCurrent(), since composition uses the module's current
    // size rather than going back to the preset. Both entry points must refuse it, one with a
    // failed result and the other with a null pointer.
    StampySizesModule::TamponWidth = 0;
    EXPECT_FALSE(Marquillo::ComputeTheDrawingPic(state).ok());
    EXPECT_EQ(Marquillo::ComputeDrawingPic(state, false), nullptr);
}

TEST_F(ComposeTest, RefusedForASizeTooLargeToMake) {
    MakeCurrent(AddPreset(1, 1));
    const QSize kept = Marquillo::DrawingPic.image.size();
    // At four pixels per point the first width would need 40000 pixels. The second does not fit in
    // 32 bits, so a check made after narrowing it to an int could see a harmless small number.
    for (const qint64 width : {qint64(10000), qint64(1) << 40}) {
        StampySizesModule::TamponWidth = width;
        const auto result = Marquillo::ComputeTheDrawingPic(state);
        EXPECT_FALSE(result.ok()) << width;
        EXPECT_TRUE(result.message.contains(QStringLiteral("too large"))) << width;
        EXPECT_EQ(Marquillo::ComputeDrawingPic(state, false), nullptr) << width;
        // A refusal leaves the previous picture in place, so the limit has to be tested before
        // DrawingPic is touched.
        EXPECT_EQ(Marquillo::DrawingPic.image.size(), kept) << width;
    }
}

TEST_F(ComposeTest, CurrentPresetAtFourPixelsPerPoint) {
    auto preset = AddPreset(1, 12);
    preset->FinalPicSize = QStringLiteral("57mm x 21mm");
    MakeCurrent(preset);
    const auto result = Marquillo::ComputeTheDrawingPic(state);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.picture, &Marquillo::DrawingPic);
    // The named size is 162 by 59 points, and four pixels per point make it 648 by 236.
    EXPECT_EQ(result.picture->image.size(), QSize(648, 236));
    EXPECT_EQ(result.picture->transparent, 1);
    // Text edges may be blended with the background, so the test asks for a minimum of pure red
    // pixels instead of an exact number.
    EXPECT_GT(CountColour(result.picture->image, qRgb(255, 0, 0)), 20);
    // Placed, its white is see-through.
    const QImage placed = Marquillo::PictureForPlacing(*result.picture);
    // This pixel lies close to the lower right corner of the 648 by 236 picture, in the blank
    // background.
    EXPECT_EQ(qAlpha(placed.pixel(640, 230)), 0);
}

TEST_F(ComposeTest, BackgroundColourAndBorderFollowThePreferences) {
    auto preset = AddPreset(1, 1);
    preset->BKColorOn = true;
    preset->PicBKColor = QStringLiteral("&h0000FF00");
    preset->PicBorder = true;
    preset->PicBorderColor = QStringLiteral("&h000000FF");
    MakeCurrent(preset);
    const auto result = Marquillo::ComputeTheDrawingPic(state);
    ASSERT_TRUE(result.ok());
    const QImage& img = result.picture->image;
    EXPECT_EQ(result.picture->transparent, 0);
    // The canvas is 160 by 80 pixels here, so (1, 1) falls on the border and (100, 70) on the
    // background. The preset's colour strings read as red, green, blue: FF in the last pair gives
    // blue. With a background colour the picture is not transparent and stays opaque when placed.
    EXPECT_EQ(img.pixel(1, 1) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(img.pixel(100, 70) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(qAlpha(Marquillo::PictureForPlacing(*result.picture).pixel(100, 70)), 255);
}

TEST_F(ComposeTest, StalePictureNeverLeaksIntoAPresetWithoutOne) {
    QImage green(20, 20, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    // The green images stand for a picture left over from an earlier preset. The preset below asks
    // for a picture in its text but has no path, so none of that green may appear.
    Marquillo::ThePic = green;
    Marquillo::ScaledThePic = green;
    auto preset = AddPreset(1, 1);
    preset->TheText = QStringLiteral("My Picture <Picture>");
    preset->PicAlignement = 1;
    preset->PicturePath.clear();
    MakeCurrent(preset);
    const auto result = Marquillo::ComputeTheDrawingPic(state);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(CountColour(result.picture->image, qRgb(0, 255, 0)), 0);

    // With a path set, the same images are drawn. This shows that the count of zero above came
    // from the empty path and not from a picture that could never have appeared. The preset is
    // edited through the shared pointer and needs no second MakeCurrent().
    preset->PicturePath = QStringLiteral("Marquillo");
    preset->TheText = QStringLiteral("<Picture>");
    EXPECT_GT(CountColour(Marquillo::ComputeTheDrawingPic(state).picture->image, qRgb(0, 255, 0)),
              100);
}

TEST_F(ComposeTest, PictureLoadedWithoutItsScaledCopyIsScaled) {
    QImage green(100, 100, QImage::Format_ARGB32);
    green.fill(QColor(0, 255, 0));
    auto preset = AddPreset(1, 1);
    preset->TheText = QStringLiteral("<Picture>");
    preset->PicAlignement = 1;
    preset->PicturePath = QStringLiteral("Marquillo");
    preset->PictureScale = 5; // 20 pixels on the full-size canvas
    MakeCurrent(preset);
    Marquillo::ThePic = green;
    // A null scaled copy beside a loaded picture makes composition do the scaling itself. Five
    // percent of 100 pixels is 5 points, or 20 pixels at factor 4, so a 20 by 20 square gives
    // exactly 400 green pixels.
    Marquillo::ScaledThePic = QImage();
    const auto result = Marquillo::ComputeTheDrawingPic(state);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(Marquillo::ScaledThePic.size(), QSize(20, 20));
    EXPECT_EQ(CountColour(result.picture->image, qRgb(0, 255, 0)), 400);
}

TEST_F(ComposeTest, PictureScaling) {
    QImage pic(100, 50, QImage::Format_ARGB32);
    pic.fill(Qt::blue);
    Marquillo::ThePic = pic;
    struct Case {
        double scale;
        QSize full, palette;
        bool fullIsThePic;
    };
    // The full copy is scaled by the percentage times the factor of 4, the palette copy by the
    // percentage alone. At 25 the full copy keeps its size, so the picture is shared instead of
    // resampled, as the equal cache key shows, and the palette height of 12.5 becomes 12. At 0
    // both sides are held at one pixel.
    for (const Case c : {Case{25, {100, 50}, {25, 12}, true}, Case{50, {200, 100}, {50, 25}, false},
                         Case{0, {1, 1}, {1, 1}, false}, Case{100, {400, 200}, {100, 50}, false}}) {
        state.Pref_PictureScale = c.scale;
        Marquillo::ScaleThePic(state);
        Marquillo::ScaleThePicPalette(state);
        EXPECT_EQ(Marquillo::ScaledThePic.size(), c.full) << c.scale;
        EXPECT_EQ(Marquillo::ScaledThePicPalette.size(), c.palette) << c.scale;
        EXPECT_EQ(Marquillo::ScaledThePic.cacheKey() == pic.cacheKey(), c.fullIsThePic);
    }
    // With no picture loaded, scaling has to clear the old copy, or the previous picture would
    // remain available for drawing.
    Marquillo::ThePic = QImage();
    Marquillo::ScaleThePic(state);
    EXPECT_TRUE(Marquillo::ScaledThePic.isNull());
}

TEST_F(ComposeTest, ModuleValuesAtStart) {
    EXPECT_EQ(Marquillo::BigPicFactor, 4);
    EXPECT_TRUE(Marquillo::ThePic.isNull());
    EXPECT_TRUE(Marquillo::ScaledThePic.isNull());
    EXPECT_TRUE(Marquillo::ScaledThePicPalette.isNull());
    EXPECT_TRUE(Marquillo::DrawingPic.isNull());
    EXPECT_TRUE(Marquillo::DrawingPicPalette.isNull());
}

TEST_F(ComposeTest, OneCallPutsEveryModuleValueBack) {
    MakeCurrent(AddPreset(1, 1));
    // Asking for the preview fills both DrawingPic and DrawingPicPalette. The two assertions below
    // confirm it, so that finding them null after the reset means something.
    Marquillo::ComputeDrawingPic(state, true);
    Marquillo::BigPicFactor = 2;
    Marquillo::ThePic = QImage(4, 4, QImage::Format_ARGB32);
    Marquillo::ScaledThePic = Marquillo::ThePic;
    Marquillo::ScaledThePicPalette = Marquillo::ThePic;
    ASSERT_FALSE(Marquillo::DrawingPic.isNull());
    ASSERT_FALSE(Marquillo::DrawingPicPalette.isNull());

    Marquillo::ResetModuleState();
    EXPECT_EQ(Marquillo::BigPicFactor, 4);
    EXPECT_TRUE(Marquillo::ThePic.isNull());
    EXPECT_TRUE(Marquillo::ScaledThePic.isNull());
    EXPECT_TRUE(Marquillo::ScaledThePicPalette.isNull());
    EXPECT_TRUE(Marquillo::DrawingPic.isNull());
    EXPECT_TRUE(Marquillo::DrawingPicPalette.isNull());
    // The names are the values of the one module state.
    EXPECT_EQ(&Marquillo::DrawingPic, &Marquillo::ModuleValues().DrawingPic);
    EXPECT_EQ(&Marquillo::BigPicFactor, &Marquillo::ModuleValues().BigPicFactor);
}

TEST_F(ComposeTest, LowerFactorGivesFewerPixelsSameSize) {
    auto preset = AddPreset(1, 1);
    preset->FinalPicSize = QStringLiteral("57mm X 21mm");
    Marquillo::BigPicFactor = 2;
    MakeCurrent(preset);
    // The same 162 by 59 points at factor 2 give 324 by 118 pixels. The capital X in the size name
    // makes no difference.
    EXPECT_EQ(Marquillo::ComputeTheDrawingPic(state).picture->image.size(), QSize(324, 118));
}

TEST_F(ComposeTest, PreviewCanvasIsOnePixelPerPoint) {
    MakeCurrent(AddPreset(1, 1));
    const auto* preview = Marquillo::ComputeDrawingPic(state, true);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->image.size(), QSize(40, 20));
    EXPECT_EQ(Marquillo::DrawingPic.image.size(), QSize(160, 80));
}

using SizesTest = EngineModelTest;

TEST_F(SizesTest, SizeForNameTable) {
    StampySizesModule::CustomSizesArray = {
        std::make_shared<CustomSize>(QStringLiteral("A4"), 10, 10),
        std::make_shared<CustomSize>(QStringLiteral("Label"), 200, 80),
        std::make_shared<CustomSize>(QStringLiteral("label"), 300, 90),
        std::make_shared<CustomSize>(QStringLiteral("Zero"), 0, 50),
        std::make_shared<CustomSize>(QStringLiteral("Negative"), 50, -3),
    };
    // Built-in names win over custom ones, so "a4" gives 595 by 842 despite the custom A4 of 10 by
    // 10. Case is ignored and the first custom match counts, so "LABEL" finds 200 by 80. Empty or
    // unknown names, and custom sizes with a side of zero or less, fall back to 162 by 59.
    const std::vector<std::pair<QString, QSize>> cases = {
        {"a4", {595, 842}},       {"57mm x 21mm", {162, 59}}, {"LETTRE US", {612, 792}},
        {"Label", {200, 80}},     {"LABEL", {200, 80}},       {"", {162, 59}},
        {"deleted", {162, 59}},   {"Zero", {162, 59}},        {"Negative", {162, 59}},
        {"100 x 100", {100, 100}}};
    for (const auto& [name, size] : cases) {
        EXPECT_EQ(Marquillo::SizeForName(name), size) << name.toStdString();
        state.Pref_FinalPicSize = name;
        Marquillo::SetTamponSize(state);
        EXPECT_EQ(StampySizesModule::TamponWidth, size.width());
        EXPECT_EQ(StampySizesModule::TamponHeight, size.height());
    }
    // The search stops at index 1, "Label", although index 2 matches the case exactly. Names that
    // differ only in case therefore hide the later entry.
    EXPECT_EQ(Marquillo::FindCustomSize(QStringLiteral("label")), 1);
    EXPECT_EQ(Marquillo::FindCustomSize(QStringLiteral("nope")), -1);
}

// The clone is a separate list of the same objects. Removing an entry from it leaves the source
// list alone, but changing an entry's width shows in both.
TEST_F(SizesTest, CloneSharesTheSizes) {
    StampySizesModule::CustomSizesArray = {
        std::make_shared<CustomSize>(QStringLiteral("One"), 10, 10),
        std::make_shared<CustomSize>(QStringLiteral("Two"), 20, 20)};
    auto copy = Marquillo::CloneCustomSizeArray(StampySizesModule::CustomSizesArray);
    copy[0]->TheWidth = 99;
    copy.erase(copy.begin() + 1);
    EXPECT_EQ(StampySizesModule::CustomSizesArray[0]->TheWidth, 99);
    EXPECT_EQ(StampySizesModule::CustomSizesArray.size(), 2u);
}

using PlacementTest = EngineModelTest;

TEST_F(PlacementTest, NamedPositionsWithTheCurrentSize) {
    StampySizesModule::TamponWidth = 162;
    StampySizesModule::TamponHeight = 59;
    struct Case {
        QString name;
        qint64 rotation;
        QPointF topLeft;
    };
    // On a 595 by 842 page the right edge gives 595 - 162 = 433 and the bottom 842 - 59 = 783; the
    // centre halves these and drops the fraction. A quarter turn either way swaps the page sides,
    // giving 842 - 162 = 680 and 595 - 59 = 536, while 180 swaps nothing. Unknown names go to the
    // top left.
    const std::vector<Case> cases = {
        {Strings::kTopLeft(), 0, {0, 0}},
        {Strings::kTopRight(), 0, {433, 0}},
        {Strings::kBottomLeft(), 0, {0, 783}},
        {Strings::kBottomRight(), 0, {433, 783}},
        {Strings::kCenter(), 0, {216, 391}},
        {"bottom RIGHT", 90, {680, 536}},
        {Strings::kBottomRight(), 180, {433, 783}},
        {Strings::kBottomRight(), -90, {680, 536}},
        {"", 0, {0, 0}},
        {"Middle", 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const QRectF r = Marquillo::NewGetTheStampingRect(c.name, 595, 842, c.rotation);
        EXPECT_EQ(r.topLeft(), c.topLeft) << c.name.toStdString() << " " << c.rotation;
        // The rectangle carries a position alone. Its size stays zero, so a caller must take width
        // and height from elsewhere.
        EXPECT_EQ(r.size(), QSizeF(0, 0));
    }
    QRectF target(1, 2, 3, 4);
    Marquillo::CopyRectProperties(QRectF(5, 6, 7, 8), target);
    EXPECT_EQ(target, QRectF(5, 6, 7, 8));
}

TEST_F(PlacementTest, DefaultPositionName) {
    // The preference is an index from 0. Values below 0 or past the last name give "Top left"
    // instead of reading outside the list.
    const std::vector<std::pair<qint64, QString>> cases = {{0, "Top left"}, {1, "Top right"},
                                                           {4, "Center"},   {-1, "Top left"},
                                                           {5, "Top left"}, {12, "Top left"}};
    for (const auto& [index, name] : cases) {
        state.Pref_DocListPositionInd = index;
        EXPECT_EQ(Marquillo::GetTheStampingPosition(state), name) << index;
    }
    // A state whose position names were never filled.
    ProgramState bare;
    bare.Pref_DocListPositionInd = 1;
    EXPECT_EQ(Marquillo::GetTheStampingPosition(bare), Strings::kTopLeft());
}

} // namespace
