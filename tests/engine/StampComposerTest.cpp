// Composed stamp pictures checked by pixels on small cases, and the tag
// expansion as a table.

#include "engine/StampComposer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <vector>

using namespace Marquillo;

namespace {

// Composes small stamps and reads the resulting pixels back, comparing them with positions worked
// out by hand. The tag texts built here feed both the expansion table and the base recipe, from
// which nearly all composing tests start and change only the fields they are about. A recipe goes
// through ComposeStamp, or through ComposeStampInto when the fate of an existing canvas matters,
// and the helpers then count or locate coloured pixels. Expected places that depend on the font
// come from a TextBlock with the same style, so they follow the font's metrics instead of fixed
// numbers.
StampTags EnglishTags() {
    StampTags t;
    t.dateName = QStringLiteral("Date");
    t.timeName = QStringLiteral("Time");
    t.counterName = QStringLiteral("Counter");
    t.pictureName = QStringLiteral("Picture");
    t.dateText = QStringLiteral("17/12/2026");
    t.timeText = QStringLiteral("18:55");
    t.counterText = QStringLiteral("N° 12");
    return t;
}

TEST(StampTags, ExpansionTable) {
    struct Case {
        QString text;
        bool picture;
        QString out;
        qsizetype at;
    };
    // The last column is an index into the expanded text, not into the source:
    // "<Counter><Picture>" gives 5 because "N° 12" has five characters. It is -1 when no picture
    // is placed. Tag names match in either case, and unknown or empty tags vanish. An opening
    // bracket followed by another one before any closing bracket is plain text, so "x <y
    // <Counter>" still expands its counter.
    const std::vector<Case> cases = {
        {"", true, "", -1},
        {"Exhibit <Counter>", false, "Exhibit N° 12", -1},
        {"<date> <TIME>", false, "17/12/2026 18:55", -1},
        {"a<Unknown>b<>c", false, "abc", -1},
        {"<Picture>", true, "", 0},
        {"<Picture>", false, "", -1},
        {"<Picture>\n<Counter>", true, "\nN° 12", 0},
        {"Top\n<Picture>\nBottom", true, "Top\n\nBottom", 4},
        {"<Counter><Picture>", true, "N° 12", 5},
        // Without a picture every picture tag goes; the plain word stays.
        {"My Picture <Picture>", false, "My Picture ", -1},
        // Only the first picture tag places the picture.
        {"<Picture>x<Picture>", true, "x", 0},
        // Brackets that make no tag stay as they are.
        {"a < b", false, "a < b", -1},
        {"a > b <Date>", false, "a > b 17/12/2026", -1},
        {"x <y <Counter>", false, "x <y N° 12", -1},
        {"-<Counter>-", false, "-N° 12-", -1},
    };
    for (const auto& c : cases) {
        StampTags tags = EnglishTags();
        tags.pictureAvailable = c.picture;
        const ExpandedText e = ExpandTags(c.text, tags);
        EXPECT_EQ(e.text, c.out) << c.text.toStdString();
        EXPECT_EQ(e.picturePosition, c.at) << c.text.toStdString();
    }
}

// 40 x 20 points at factor 4 give a canvas of 160 x 80 pixels, and the fixed coordinates in the
// tests below depend on that. The font size is given in canvas pixels, hence the 10 * 4; it does
// not follow when a test changes only the factor.
StampRecipe SmallRecipe() {
    StampRecipe r;
    r.tags = EnglishTags();
    r.stampSize = QSize(40, 20);
    r.factor = 4;
    r.style.family = QStringLiteral("DejaVu Sans");
    r.style.pixelSize = 10 * 4;
    r.style.color = QColor(200, 0, 0);
    return r;
}

bool IsWhite(QRgb p) {
    // The mask drops the alpha byte, so only the three colour channels decide.
    return (p & 0xFFFFFF) == 0xFFFFFF;
}

// Counts pixels of a colour (within a tolerance on each channel) in a region.
int CountNear(const QImage& img, const QRect& region, const QColor& c, int tolerance) {
    int n = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, so the loops
    // include them. A region of no height gives no turns and a count of 0.
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance &&
                std::abs(p.green() - c.green()) <= tolerance &&
                std::abs(p.blue() - c.blue()) <= tolerance) {
                ++n;
            }
        }
    }
    return n;
}

TEST(StampComposer, CanvasIsFourPixelsPerPoint) {
    StampRecipe r = SmallRecipe();
    r.stampSize = QSize(162, 59);
    const ComposeResult c = ComposeStamp(r);
    ASSERT_EQ(c.error, ComposeError::None);
    EXPECT_EQ(c.stamp.image.size(), QSize(648, 236));
    r.factor = 2;
    EXPECT_EQ(ComposeStamp(r).stamp.image.size(), QSize(324, 118));
}

TEST(StampComposer, RefusesSizesBelowOnePoint) {
    // One side below 1 is enough to refuse, whatever the other side is.
    for (const QSize s : {QSize(0, 10), QSize(10, 0), QSize(-5, 10), QSize(0, 0)}) {
        StampRecipe r = SmallRecipe();
        r.stampSize = s;
        const ComposeResult c = ComposeStamp(r);
        EXPECT_EQ(c.error, ComposeError::NoSize);
        EXPECT_TRUE(c.stamp.isNull());
    }
}

TEST(StampComposer, RefusesCanvasesTooLargeToMake) {
    // The limits apply to pixels, so points are multiplied by the factor first: 8192 * 4 = 32768
    // is one too many, while 8191 * 4 = 32764 fits. 20000 x 20000 passes on its sides but needs
    // 1.6 billion bytes at four bytes a pixel. 2147483647 * 4 would wrap to -4 in 32 bits and look
    // small, so the product needs a wider type.
    const struct {
        QSize points;
        int factor;
        ComposeError expected;
    } cases[] = {
        {QSize(612, 1008), 4, ComposeError::None},         // the largest built-in size
        {QSize(8192, 10), 4, ComposeError::TooLarge},      // one side over 32767 pixels
        {QSize(8191, 10), 4, ComposeError::None},          // just within
        {QSize(20000, 20000), 1, ComposeError::TooLarge},  // sides fit, memory does not
        {QSize(2147483647, 2), 4, ComposeError::TooLarge}, // never wraps round
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CanvasSizeError(c.points, c.factor), c.expected)
            << c.points.width() << "x" << c.points.height() << " at " << c.factor;
    }
    // A refused composition leaves the canvas it was given as it was.
    StampRecipe r = SmallRecipe();
    StampImage canvas = ComposeStamp(r).stamp;
    const QSize before = canvas.image.size();
    // 9000 points at factor 4 are 36000 pixels, over the limit on both sides.
    r.stampSize = QSize(9000, 9000);
    EXPECT_EQ(ComposeStampInto(canvas, r), ComposeError::TooLarge);
    EXPECT_EQ(canvas.image.size(), before);
    EXPECT_TRUE(ComposeStamp(r).stamp.isNull());
}

TEST(StampComposer, EmptyTextIsBackgroundOnlyAndWhiteIsSeeThrough) {
    StampRecipe r = SmallRecipe();
    const ComposeResult c = ComposeStamp(r);
    EXPECT_EQ(c.stamp.transparent, 1);
    EXPECT_EQ(c.stamp.image.format(), QImage::Format_RGB32);
    // With tolerance 0 the count equals the full area only if every pixel is exactly white, which
    // matters because the see-through key is exact white.
    EXPECT_EQ(CountNear(c.stamp.image, c.stamp.image.rect(), Qt::white, 0),
              c.stamp.image.width() * c.stamp.image.height());
}

TEST(StampComposer, TextColourWhereTheTextIs) {
    StampRecipe r = SmallRecipe();
    r.text = QStringLiteral("MM");
    const QImage img = ComposeStamp(r).stamp.image;
    // The first line starts 10 pixels below the top and at the left edge.
    const TextBlock block(r.text, r.style, img.width() - 8);
    // The row where the first line ends, taken from the same font metrics the composer uses. It
    // splits the canvas into the strip above the text, the line itself and the rest.
    const int lineBottom = 10 + int(block.LineHeight());
    // Smoothed glyph edges blend red with white and fall outside the tolerance, so this asks for a
    // modest number of solid pixels instead of an exact count.
    EXPECT_GT(CountNear(img, QRect(0, 10, img.width() / 2, lineBottom - 10), r.style.color, 10),
              50);
    // Nothing above the offset, nothing below the line.
    EXPECT_EQ(CountNear(img, QRect(0, 0, img.width(), 10), Qt::white, 0), img.width() * 10);
    EXPECT_EQ(
        CountNear(img, QRect(0, lineBottom, img.width(), img.height() - lineBottom), Qt::white, 0),
        img.width() * (img.height() - lineBottom));
}

TEST(StampComposer, AlignmentMovesTheText) {
    // Text ink's left edge: left < centre < right.
    std::vector<int> lefts;
    for (int align : {1, 2, 3}) {
        StampRecipe r = SmallRecipe();
        r.text = QStringLiteral("I");
        r.style.alignment = align;
        const QImage img = ComposeStamp(r).stamp.image;
        // Starting at the width means a canvas without ink yields the same value for every
        // alignment, and the strict comparisons below then fail.
        int left = img.width();
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (!IsWhite(img.pixel(x, y))) {
                    left = std::min(left, x);
                }
            }
        }
        lefts.push_back(left);
    }
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
}

// The border is 4 pixels thick, one point at this factor. At the top left, pixel 3 is blue and 4
// is white. The last column and row, 159 and 79, stay white, so the right band ends at column 158,
// and the bottom band has row 75 blue with row 74 already white.
TEST(StampComposer, BorderIsInsideAndStopsOnePixelShort) {
    StampRecipe r = SmallRecipe();
    r.border = true;
    r.borderColor = QColor(0, 0, 255);
    const QImage img = ComposeStamp(r).stamp.image; // 160 x 80
    const QRgb blue = QColor(0, 0, 255).rgb();
    for (const QPoint p : {QPoint(0, 0), QPoint(3, 3), QPoint(155, 3), QPoint(158, 40),
                           QPoint(3, 75), QPoint(80, 0), QPoint(80, 75)}) {
        EXPECT_EQ(img.pixel(p), blue) << p.x() << "," << p.y();
    }
    for (const QPoint p : {QPoint(4, 4), QPoint(159, 40), QPoint(80, 79), QPoint(159, 79),
                           QPoint(154, 74), QPoint(80, 40)}) {
        EXPECT_TRUE(IsWhite(img.pixel(p))) << p.x() << "," << p.y();
    }
}

TEST(StampComposer, BackgroundAndTransparencyValue) {
    struct Case {
        bool backgroundOn, transparentPic;
        int transparent;
    };
    // The value is 0 only with a background and transparentPic off; without a background it is 1
    // either way. The third case also shows that asking for transparency leaves the background
    // colour in the pixels.
    for (const Case c :
         {Case{false, false, 1}, Case{false, true, 1}, Case{true, true, 1}, Case{true, false, 0}}) {
        StampRecipe r = SmallRecipe();
        r.backgroundOn = c.backgroundOn;
        r.backgroundColor = QColor(255, 255, 0);
        r.transparentPic = c.transparentPic;
        const StampImage s = ComposeStamp(r).stamp;
        EXPECT_EQ(s.transparent, c.transparent);
        EXPECT_EQ(s.image.pixel(50, 50) & 0xFFFFFF, c.backgroundOn ? 0xFFFF00u : 0xFFFFFFu);
    }
}

// Pure green occurs in neither the red text nor the white ground, so an exact match finds the
// picture. The fill is needed because a new QImage starts with undefined pixels.
QImage GreenPicture(int w, int h) {
    QImage p(w, h, QImage::Format_ARGB32);
    p.fill(QColor(0, 255, 0));
    return p;
}

// Returns -1 when the column has no green, which no expected row equals.
int FirstGreenRow(const QImage& img, int x) {
    for (int y = 0; y < img.height(); ++y) {
        if ((img.pixel(x, y) & 0xFFFFFF) == 0x00FF00) {
            return y;
        }
    }
    return -1;
}

TEST(StampComposer, PictureLayouts) {
    StampRecipe base = SmallRecipe();
    base.hasPicturePath = true;
    base.picture = GreenPicture(20, 12);
    base.picAlignment = 1;
    base.stampSize = QSize(40, 80);
    // The wrap width is the canvas width less 8 pixels, here 160 - 8 = 152. The expected heights
    // must be measured at this width to agree with the composer's own line breaks.
    const int wrap = base.stampSize.width() * 4 - 8;
    const int line = int(TextBlock(QString(), base.style, wrap).Height());

    // Only the picture: picture last, one (empty) line down.
    StampRecipe r = base;
    // This text expands to nothing, so position 0 is both its start and its end. The expected row
    // shows that the end wins: the picture goes below the empty line, not at the top.
    r.text = QStringLiteral("<Picture>");
    EXPECT_EQ(FirstGreenRow(ComposeStamp(r).stamp.image, 5), line);

    // Picture first: at the top.
    r.text = QStringLiteral("<Picture>\n<Counter>");
    EXPECT_EQ(FirstGreenRow(ComposeStamp(r).stamp.image, 5), 0);

    // Picture inside: below the text before it (one line and its line end).
    r.text = QStringLiteral("Top\n<Picture>\nBottom");
    EXPECT_EQ(FirstGreenRow(ComposeStamp(r).stamp.image, 5),
              int(TextBlock(QStringLiteral("Top\n"), base.style, wrap).Height()));

    // Behind the text: at the top whatever the tag's place.
    r.text = QStringLiteral("Top <Picture>");
    // The tag stands last here, so without this flag the picture would go below the text.
    r.pictureBehindText = true;
    EXPECT_EQ(FirstGreenRow(ComposeStamp(r).stamp.image, 5), 0);
}

// Centred gives (160 - 20) / 2 = 70. Right gives 160 - 20 - 1 = 139, leaving the last column free
// as the border does. Alignment values other than 1, 2 and 3 draw no picture at all.
TEST(StampComposer, PictureAlignment) {
    struct Case {
        int alignment;
        int left; // first green column, -1 when not drawn
    };
    // Canvas 160 wide, picture 20 wide.
    for (const Case c : {Case{1, 0}, Case{2, 70}, Case{3, 139}, Case{0, -1}, Case{7, -1}}) {
        StampRecipe r = SmallRecipe();
        r.hasPicturePath = true;
        r.picture = GreenPicture(20, 12);
        r.picAlignment = c.alignment;
        r.text = QStringLiteral("<Picture>\nx");
        const QImage img = ComposeStamp(r).stamp.image;
        int left = -1;
        for (int x = 0; x < img.width() && left < 0; ++x) {
            // Row 2 lies inside the picture, since a leading tag puts it at the top and it is 12
            // pixels high.
            if ((img.pixel(x, 2) & 0xFFFFFF) == 0x00FF00) {
                left = x;
            }
        }
        EXPECT_EQ(left, c.left) << c.alignment;
    }
}

TEST(StampComposer, NoPictureWithoutAPicturePath) {
    // A picture left over from another preset never shows.
    StampRecipe r = SmallRecipe();
    // The image is valid and the text asks for it, so this flag alone keeps the picture out.
    r.hasPicturePath = false;
    r.picture = GreenPicture(20, 12);
    r.text = QStringLiteral("<Picture>");
    const QImage img = ComposeStamp(r).stamp.image;
    EXPECT_EQ(CountNear(img, img.rect(), QColor(0, 255, 0), 0), 0);
}

TEST(StampText, LinesAreCountedAtTheDrawingWidth) {
    TextStyle style;
    style.family = QStringLiteral("DejaVu Sans");
    style.pixelSize = 40;
    const QString text = QStringLiteral("word word word word word word");
    const TextBlock narrow(text, style, 200);
    const TextBlock wide(text, style, 5000);
    EXPECT_EQ(wide.LineCount(), 1);
    EXPECT_GT(narrow.LineCount(), 2);
    // Empty text still counts as one line; the picture layouts rely on this for the height of an
    // empty text.
    EXPECT_EQ(TextBlock(QString(), style, 200).LineCount(), 1);
    // "\r\n" is a single break, giving four lines; counted as two breaks it would give five.
    EXPECT_EQ(TextBlock(QStringLiteral("a\r\nb\rc\nd"), style, 200).LineCount(), 4);

    // Drawing stops at the last line that fits the height.
    QImage img(200, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    narrow.Draw(p, 0, 0, narrow.LineHeight() * 2);
    // The painter must finish before the pixels are read.
    p.end();
    int lastInk = -1;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (!IsWhite(img.pixel(x, y))) {
                lastInk = y;
            }
        }
    }
    // Ink below the first line height proves the second line was drawn, and ink ending before
    // twice that height proves the third was left out, though the text has more than two lines.
    EXPECT_GT(lastInk, narrow.LineHeight());
    EXPECT_LT(lastInk, narrow.LineHeight() * 2);
}

} // namespace

namespace {

TEST(StampComposer, TransparencyGoesIntoAlpha) {
    StampImage s;
    s.image = QImage(3, 1, QImage::Format_RGB32);
    s.image.setPixel(0, 0, qRgb(255, 255, 255));
    // One step away from white in a single channel is enough to stay opaque: the key has no
    // tolerance.
    s.image.setPixel(1, 0, qRgb(254, 255, 255));
    s.image.setPixel(2, 0, qRgb(255, 0, 0));
    s.transparent = 1;
    QImage keyed = WithTransparencyInAlpha(s);
    EXPECT_EQ(keyed.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(1, 0)), 255); // near-white covers
    // qRgb carries full alpha, so this checks colour and opacity together.
    EXPECT_EQ(keyed.pixel(2, 0), qRgb(255, 0, 0));
    s.transparent = 0;
    keyed = WithTransparencyInAlpha(s);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 255);
}

} // namespace

namespace {

TEST(StampComposer, CanvasIsReusedWhenFree) {
    StampRecipe r = SmallRecipe();
    StampImage canvas;
    ASSERT_EQ(ComposeStampInto(canvas, r), ComposeError::None);
    // Only the address is kept. A QImage copy would share the pixels and so prevent the reuse
    // being tested, and constBits, unlike bits, never detaches.
    const uchar* bits = canvas.image.constBits();
    r.text = QStringLiteral("MM");
    ASSERT_EQ(ComposeStampInto(canvas, r), ComposeError::None);
    EXPECT_EQ(canvas.image.constBits(), bits); // drawn again in place
    EXPECT_GT(CountNear(canvas.image, canvas.image.rect(), r.style.color, 10), 10);

    // A copy held elsewhere keeps its pixels: a new canvas is made.
    const QImage held = canvas.image;
    r.text.clear();
    ASSERT_EQ(ComposeStampInto(canvas, r), ComposeError::None);
    // The held image still owns its memory, so a new canvas cannot happen to get the same address.
    EXPECT_NE(canvas.image.constBits(), held.constBits());
    EXPECT_GT(CountNear(held, held.rect(), r.style.color, 10), 10);
    // With the text cleared the new canvas has no red, while the held one keeps its letters, so
    // the two really have separate pixels.
    EXPECT_EQ(CountNear(canvas.image, canvas.image.rect(), r.style.color, 10), 0);

    // A refusal leaves the canvas as it was.
    r.stampSize = QSize(0, 5);
    EXPECT_EQ(ComposeStampInto(canvas, r), ComposeError::NoSize);
    EXPECT_FALSE(canvas.isNull());
}

} // namespace
