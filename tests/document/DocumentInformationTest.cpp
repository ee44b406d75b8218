// What the document-information window is given of a document: each page's
// five boxes and rotation as the document window holds them, the file's
// properties with "-" for what is missing, and the numbers as plain text.

#include "DocumentTestSupport.h"

#include "document/DocumentInformation.h"

#include <QLocale>
#include <QTimeZone>

using doctest::DocumentTest;

namespace {

using Box = fixtures::PdfFixtureBox;

// Flattens one page into the cells a table row would hold: the number first, the boxes in their
// stored order, the rotation last. The tests rely on that order when they take constFirst() for
// the number and constLast() for the rotation.
QStringList Row(const DocumentPageInformation& page) {
    QStringList cells{page.number};
    for (const QString& box : page.boxes)
        cells << box;
    return cells << page.rotation;
}

} // namespace

class DocumentInformationTest : public DocumentTest {};

TEST(DocumentInformation, BoxSizesAreCutTowardZeroNotRounded) {
    struct Case {
        platform::PdfRect box;
        const char* text;
    };
    // The third case shows that edges are subtracted before anything is cut: 622.5 - 10.5 is 612
    // and 772 - (-20) is 792. Cutting the edges first would give the same answer for boxes at the
    // origin, so only cases with an offset tell the two apart.
    const Case cases[] = {
        {{0, 0, 595.9, 842.4}, "595 * 842"},    {{0, 0, 595.28, 841.89}, "595 * 841"},
        {{10.5, -20, 622.5, 772}, "612 * 792"}, // an origin other than 0,0
        {{0.1, 0.1, 100.1, 50.3}, "100 * 50"},  // a whole width the subtraction leaves a hair below
        {{0, 0, 0.99, 14400}, "0 * 14400"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DocumentInformation::BoxSizeText(c.box), QLatin1String(c.text)) << c.text;
}

TEST_F(DocumentInformationTest, EachPageShowsItsFiveBoxesAndRotationAsTheWindowHoldsIt) {
    fixtures::PdfFixture fixture;
    fixture.pages.assign(3, fixtures::PdfFixturePage{});
    fixture.pages[0].width = 595.9;
    fixture.pages[0].height = 842.4;
    // Each box on this page has a different size, so a swapped or repeated column shows up. The
    // fractional edge is cut here too: 510.7 - 10 is 500.7 and is listed as 500.
    fixture.pages[0].cropBox = Box{10, 10, 510.7, 710};
    fixture.pages[0].bleedBox = Box{5, 5, 520, 720};
    fixture.pages[0].trimBox = Box{20, 20, 420, 620};
    fixture.pages[0].artBox = Box{30, 30, 330, 530};
    fixture.pages[1].cropBox = Box{0, 0, 300, 400}; // bleed, trim and art fall back to it
    fixture.pages[2].width = 400;
    fixture.pages[2].height = 300;
    // A negative turn is listed in its positive form, so -90 is expected as 270.
    fixture.pages[2].rotate = -90;
    const QString path = dir.filePath(QStringLiteral("boxes.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    std::unique_ptr<DocumentModel> model = openModel(path);
    ASSERT_TRUE(model);

    DocumentInformation values = DocumentInformation::Of(*model, path);
    EXPECT_EQ(values.pageCount, QStringLiteral("3"));
    ASSERT_EQ(values.pages.size(), 3u);
    // The box columns run media, crop, bleed, trim, art. Sizes are those of the unrotated boxes:
    // the third page stays 400 * 300 although it is turned by 270.
    EXPECT_EQ(Row(values.pages[0]), QStringList({"1", "595 * 842", "500 * 700", "515 * 715",
                                                 "400 * 600", "300 * 500", "0"}));
    EXPECT_EQ(Row(values.pages[1]), QStringList({"2", "612 * 792", "300 * 400", "300 * 400",
                                                 "300 * 400", "300 * 400", "0"}));
    EXPECT_EQ(Row(values.pages[2]), QStringList({"3", "400 * 300", "400 * 300", "400 * 300",
                                                 "400 * 300", "400 * 300", "270"}));

    // Turned and deleted in the window: the rows follow the window, not the
    // file.
    ASSERT_TRUE(model->rotateClockwise(0));
    // The former third page moves up to second place, so it must be renumbered to 2 while keeping
    // its own boxes and its 270. The values are gathered again afterwards, since the earlier ones
    // describe the document before these edits.
    ASSERT_TRUE(model->removePage(1));
    values = DocumentInformation::Of(*model, path);
    EXPECT_EQ(values.pageCount, QStringLiteral("2"));
    ASSERT_EQ(values.pages.size(), 2u);
    EXPECT_EQ(Row(values.pages[0]).constFirst(), QStringLiteral("1"));
    EXPECT_EQ(Row(values.pages[0]).constLast(), QStringLiteral("90"));
    EXPECT_EQ(Row(values.pages[1]), QStringList({"2", "400 * 300", "400 * 300", "400 * 300",
                                                 "400 * 300", "400 * 300", "270"}));
}

TEST_F(DocumentInformationTest, PagesDroppedInAreListedInTheirPlace) {
    std::unique_ptr<DocumentModel> model = openModel(writeFile("a.pdf", 2, 100));
    const QString dropped = writeFile("b.pdf", 1, 250);
    // The one page of the second file, 250 wide, goes between the two pages of the first, which
    // are 100 and 101 wide. The 101 page must therefore show up third.
    ASSERT_TRUE(model->insertFile(dropped, 1, {}).ok);
    const DocumentInformation values = DocumentInformation::Of(*model, dir.filePath("a.pdf"));
    ASSERT_EQ(values.pages.size(), 3u);
    EXPECT_EQ(values.pages[1].number, QStringLiteral("2"));
    EXPECT_EQ(values.pages[1].boxes[0], QStringLiteral("250 * 300"));
    EXPECT_EQ(values.pages[2].boxes[0], QStringLiteral("101 * 300"));
}

TEST_F(DocumentInformationTest, PropertiesShowADashOnlyForWhatIsMissing) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(1);
    fixture.title = QStringLiteral(" "); // blanks are a value
    // Covers the ways a value can be missing: /Producer is present but empty, /ModDate cannot be
    // read as a date, and other properties are not set at all. Each of these ends up as a dash.
    fixture.info = {{"/Author", "Ann <b>Author</b>"},
                    {"/Producer", ""},
                    {"/Keywords", "alpha \n  beta"},
                    {"/CreationDate", "D:20240102030405Z"},
                    {"/ModDate", "not a date"}};
    fixture.pdfVersion = QStringLiteral("1.4");
    const QString path = dir.filePath(QStringLiteral("info.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    std::unique_ptr<DocumentModel> model = openModel(path);
    ASSERT_TRUE(model);

    const DocumentInformation values = DocumentInformation::Of(*model, path);
    // The file gives the time in UTC while the window shows local time in the user's format.
    // Building the expected text through the same conversion keeps the test independent of the
    // machine's time zone and locale.
    const QDateTime created(QDate(2024, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    // The order here is the order of the property rows. Angle brackets come through unescaped, and
    // the line break with its surrounding blanks in the keywords shrinks to one space.
    const QStringList expected = {" ",
                                  "Ann <b>Author</b>",
                                  "-",
                                  "-",
                                  "-",
                                  QLocale().toString(created.toLocalTime(), QLocale::ShortFormat),
                                  "-",
                                  "alpha beta",
                                  "PDF Version 1.4"};
    EXPECT_EQ(QStringList(values.properties.begin(), values.properties.end()), expected);
    EXPECT_EQ(values.fileName, QStringLiteral("info.pdf"));
    EXPECT_EQ(values.path, QFileInfo(path).absoluteFilePath());
}

TEST(DocumentInformation, KeywordsAndVersionTexts) {
    EXPECT_EQ(DocumentInformation::KeywordsText(QStringLiteral("alpha")), QStringLiteral("alpha"));
    EXPECT_EQ(DocumentInformation::KeywordsText(QStringLiteral("alpha beta")),
              QStringLiteral("alpha beta"));
    EXPECT_EQ(DocumentInformation::KeywordsText(QString()), QStringLiteral("-"));
    // Keywords made only of blanks count as missing, unlike the title, where a single blank is
    // kept as a value.
    EXPECT_EQ(DocumentInformation::KeywordsText(QStringLiteral("  ")), QStringLiteral("-"));
    EXPECT_EQ(DocumentInformation::VersionText(1, 7), QStringLiteral("PDF Version 1.7"));
    EXPECT_EQ(DocumentInformation::DateText(QDateTime()), QStringLiteral("-"));
}
