// A page's annotations as written, PDF dates with their own offsets, and
// annotation rectangles on the displayed page.

#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfAnnotation.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;

namespace {

class PdfAnnotationTest : public ::testing::Test {
protected:
    std::unique_ptr<PdfDocument> open(const QString& path) {
        auto doc = pdftest::OpenOk(path);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used here.
        // The callers therefore assert the pointer before they use it.
        EXPECT_TRUE(doc);
        return doc;
    }
    QTemporaryDir dir;
};

TEST_F(PdfAnnotationTest, FieldsAreReadAsWritten) {
    const QString path = dir.filePath("annotated.pdf");
    ASSERT_TRUE(WritePdfFixture(path, PdfFixtureOfPages(2)));
    // Page numbers count from 0, so this is the second page; the first must stay without
    // annotations.
    ASSERT_TRUE(AddPdfFixtureAnnotations(path, 1,
                                         {{"Text",
                                           {50, 60, 10, 20},
                                           "Maître Dupont",
                                           "Voir la pièce\n<b>3</b>",
                                           "D:20240131094500+01'00'"},
                                          {"FreeText", {0, 0, 100, 40}, "", "", ""},
                                          {"Popup", {1, 2, 3, 4}, "", "", ""}}));
    auto doc = open(path);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(PdfPageAnnotations(*doc->page(0)).empty());
    const auto annotations = PdfPageAnnotations(*doc->page(1));
    // The array's order is kept, so the checks below can address the annotations by position.
    ASSERT_EQ(annotations.size(), 3u);
    const PdfAnnotation& note = annotations[0];
    EXPECT_EQ(note.subtype, "Text");
    EXPECT_EQ(note.rect, (PdfRect{10, 20, 50, 60})); // corners normalised
    EXPECT_EQ(note.author, "Maître Dupont");
    // The line break and the characters of the b tag come back literally. Contents are plain text,
    // and whoever shows them must not treat them as markup.
    EXPECT_EQ(note.contents, "Voir la pièce\n<b>3</b>");
    EXPECT_EQ(note.modifiedRaw, "D:20240131094500+01'00'");
    EXPECT_EQ(annotations[1].subtype, "FreeText");
    // A null QString equals an empty one, so this holds whether the missing date is read as null
    // or as empty.
    EXPECT_EQ(annotations[1].modifiedRaw, QString());
    EXPECT_EQ(annotations[2].subtype, "Popup");
}

// A note's pop-up: its place and its open flag as the file has them.
TEST_F(PdfAnnotationTest, APopupIsReadWithItsNote) {
    const QString path = dir.filePath("popup.pdf");
    ASSERT_TRUE(WritePdfFixture(path, PdfFixtureOfPages(1)));
    ASSERT_TRUE(AddPdfFixtureAnnotations(path, 0, {{"Text", {1, 1, 9, 9}, "", "", ""}}));
    // This adds two annotations, the note and its pop-up, which makes three with the plain note
    // before it.
    ASSERT_TRUE(AddPdfFixtureNoteWithPopup(path, 0, {10, 20, 30, 40}, "Note", {50, 60, 90, 80}));
    auto doc = open(path);
    ASSERT_TRUE(doc);
    const auto annotations = PdfPageAnnotations(*doc->page(0));
    ASSERT_EQ(annotations.size(), 3u);
    EXPECT_FALSE(annotations[0].hasPopup); // a note without one
    EXPECT_TRUE(annotations[1].hasPopup);
    EXPECT_EQ(annotations[1].popupRect, (PdfRect{50, 60, 90, 80}));
    EXPECT_FALSE(annotations[1].popupOpen);
    // The pop-up is also listed as an annotation of its own, besides being folded into its note,
    // so code that shows notes has to skip it by subtype.
    EXPECT_EQ(annotations[2].subtype, "Popup");
    EXPECT_FALSE(annotations[2].hasPopup);
}

// Damaged annotation arrays: the page stays, with what can be read.
TEST_F(PdfAnnotationTest, BrokenOrHugeArraysAreReadSafely) {
    QByteArray many = "[";
    // The same object is named again and again; repeated references count separately, so the list
    // reaches the cap without thousands of objects.
    for (int i = 0; i < kPdfAnnotationsMaxPerPage + 100; ++i)
        many += " 5 0 R";
    many += " ]";
    // In the second case the number, the string and the reference to the absent object 99 are
    // skipped, which leaves object 5. A dictionary without subtype and rectangle still counts as
    // an annotation.
    const struct {
        const char* name;
        QByteArray annots;
        size_t expected;
    } cases[] = {
        {"not an array", "/Annots 42", 0},
        {"entries that are not dictionaries", "/Annots [1 (x) 99 0 R 5 0 R]", 1},
        {"no subtype, no rect", "/Annots [<< /Contents (bare) >>]", 1},
        {"more than the cap", "/Annots " + many, size_t(kPdfAnnotationsMaxPerPage)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Objects get their numbers in the order they are added, and the references rely on it: 1
        // the catalog, 2 the page tree, 3 the page, 4 an empty filler, 5 the square that the
        // arrays name. An object inserted earlier would shift them.
        pdftest::RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add(pdftest::RawPdf::Page(2, c.annots));
        pdf.add("<< >>");
        pdf.add("<< /Type /Annot /Subtype /Square /Rect [0 0 5 5] >>");
        const QString path = dir.filePath("raw.pdf");
        ASSERT_TRUE(pdf.write(path));
        auto doc = open(path);
        ASSERT_TRUE(doc);
        EXPECT_EQ(PdfPageAnnotations(*doc->page(0)).size(), c.expected);
    }
}

TEST_F(PdfAnnotationTest, PdfDatesKeepTheirOwnOffset) {
    const QDate day(2024, 1, 31);
    // The sign covers the minutes too: -05'30' is -18000 - 1800 = -19800 seconds. The final quote,
    // the offset's minutes and the D: prefix may be missing, and so may the fields after the year:
    // D:2024 is midnight on 1 January. Half a field, as in D:202401311 with its single hour digit,
    // makes the date invalid.
    const struct {
        const char* text;
        QDateTime expected; // invalid: not a date
    } cases[] = {
        {"D:20240131094500+01'00'", QDateTime(day, QTime(9, 45), QTimeZone(3600))},
        {"D:20240131094500-05'30'", QDateTime(day, QTime(9, 45), QTimeZone(-5 * 3600 - 1800))},
        {"D:20240131094500+01'00", QDateTime(day, QTime(9, 45), QTimeZone(3600))},
        {"D:20240131094500+01", QDateTime(day, QTime(9, 45), QTimeZone(3600))},
        {"D:20240131094500Z", QDateTime(day, QTime(9, 45), QTimeZone::utc())},
        {"D:20240131094500Z00'00'", QDateTime(day, QTime(9, 45), QTimeZone::utc())},
        {"20240131094500+02'00'", QDateTime(day, QTime(9, 45), QTimeZone(7200))},
        {"D:20240131094500", QDateTime(day, QTime(9, 45))}, // no offset: local time
        {"D:2024", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
        {"D:202401311", QDateTime()},
        {"D:20241331094500Z", QDateTime()}, // month 13
        {"D:20240131254500Z", QDateTime()}, // hour 25
        {"D:20240131094500+25'00'", QDateTime()},
        {"yesterday", QDateTime()},
        {"", QDateTime()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime parsed = PdfDateToDateTime(c.text);
        EXPECT_EQ(parsed.isValid(), c.expected.isValid());
        if (c.expected.isValid()) {
            EXPECT_EQ(parsed, c.expected); // the same moment
            // Equality of QDateTime compares moments only: 09:45 at +01:00 equals 08:45 UTC. The
            // offset therefore needs its own check, or a date converted to UTC would pass.
            EXPECT_EQ(parsed.offsetFromUtc(), c.expected.offsetFromUtc());
        }
    }
}

TEST_F(PdfAnnotationTest, DatesAreShownInLocalTimeOrAsAQuestionMark) {
    const QLocale c(QLocale::C);
    const QDateTime moment(QDate(2024, 1, 31), QTime(9, 45), QTimeZone(3600));
    // Built from the local form of the same moment, so the test holds in whatever time zone the
    // machine runs.
    const QString expected =
        c.toString(moment.toLocalTime(),
                   c.dateFormat(QLocale::ShortFormat) + ' ' + c.timeFormat(QLocale::LongFormat));
    EXPECT_EQ(PdfDateDisplayText("D:20240131094500+01'00'", c), expected);
    EXPECT_EQ(PdfDateDisplayText("", c), "?");
    // Seven digits stop in the middle of the day, so the text is no date and gives the question
    // mark, as an empty one does.
    EXPECT_EQ(PdfDateDisplayText("D:2024013", c), "?");
}

// The displayed rectangle is where PdfPictureMatrix draws: a rectangle taken
// from the page's user space and drawn back lands where it was, on every
// rotation and with a media box away from 0,0.
TEST_F(PdfAnnotationTest, DisplayedRectsInvertThePictureMatrix) {
    // Both boxes are 200 by 100; the second only moves the origin, which shows up a conversion
    // that forgets to subtract it.
    const PdfRect boxes[] = {{0, 0, 200, 100}, {-50, 30, 150, 130}};
    const QRectF displayedRects[] = {{10, 20, 30, 15}, {0, 0, 5, 5}};
    for (const PdfRect& box : boxes) {
        for (int rotation : {0, 90, 180, 270}) {
            for (const QRectF& displayed : displayedRects) {
                SCOPED_TRACE(QString("box origin %1,%2 rotation %3")
                                 .arg(box.x0)
                                 .arg(box.y0)
                                 .arg(rotation)
                                 .toStdString());
                // The matrix maps the unit square, in which PDF draws a picture, onto the
                // displayed rectangle: (0,0) goes to (e,f) and (1,1) to (a+c+e, b+d+f).
                const PdfMatrix m = PdfPictureMatrix(displayed, box, rotation);
                // The unit square's corners in user space.
                const double xs[] = {m.e, m.a + m.e, m.c + m.e, m.a + m.c + m.e};
                const double ys[] = {m.f, m.b + m.f, m.d + m.f, m.b + m.d + m.f};
                // Which corner is lowest or leftmost changes with the rotation, so the smallest
                // and largest of the four are taken.
                const PdfRect user = PdfRect::fromCorners(
                    *std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                    *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
                EXPECT_EQ(PdfDisplayedRect(user, box, rotation), displayed);
            }
        }
    }
}

TEST_F(PdfAnnotationTest, DisplayedRectOfACornerNote) {
    // A note in the media box's lower-left corner (user space) on a page
    // 200 wide and 100 high whose origin is -50,30.
    const PdfRect box{-50, 30, 150, 130};
    const PdfRect note{-50, 30, -40, 50}; // 10 wide, 20 high
    // Displayed rectangles count from the top left downwards. Unrotated, the note's top edge at 50
    // lies 130 - 50 = 80 below the box's top. At 90 and 270 the page is shown 100 wide and 200
    // high and the note's sides swap; at 270 it starts at 100 - 20 = 80 across and 200 - 10 = 190
    // down.
    const struct {
        int rotation;
        QRectF expected;
    } cases[] = {
        {0, {0, 80, 10, 20}},    // bottom left
        {90, {0, 0, 20, 10}},    // top left
        {180, {190, 0, 10, 20}}, // top right
        {270, {80, 190, 20, 10}} // bottom right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        EXPECT_EQ(PdfDisplayedRect(note, box, c.rotation), c.expected);
    }
}

} // namespace
