// A page's own content, however damaged, never takes in or hides its stamp
// and is kept as other readers show it: content that ends inside a string, an
// array or a dictionary, operators short of operands, content that does not
// decode, a page tree that lists a content stream, objects the
// cross-reference table puts at offset 0, default colour spaces in the
// page's resources, a picture written inside the resources. Content that
// cannot be kept whole, or draws what the page's resources do not hold, is
// named. Every output is rendered by poppler.

#include "CorpusFiles.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"
#include "ViewerText.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using pdftest::RawPdf;

namespace {

// Where each stamp goes: the right half of a 200 × 200 page, whose left
// half the page's own content paints blue.
const QRectF kStampRect(120, 60, 60, 60);
const QByteArray kBlueHalf = "0 0 1 rg 0 0 100 200 re f\n";

platform::PdfPagePictures RedStamp() {
    QImage red(120, 120, QImage::Format_RGB32);
    red.fill(Qt::red);
    platform::PdfPagePictures pictures(1);
    pictures[0].push_back({red, kStampRect});
    return pictures;
}

// A one-page file whose content is `streams` (dictionary entries and data of
// each stream), plus `resources` for the page.
QByteArray OnePage(const std::vector<std::pair<QByteArray, QByteArray>>& streams,
                   const QByteArray& resources = {}) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    QByteArray parts;
    for (size_t s = 0; s < streams.size(); ++s)
        parts += QByteArray::number(4 + static_cast<int>(s)) + " 0 R ";
    pdf.add(RawPdf::Page(2, "/Contents [" + parts + "] /Resources << " + resources + " >>"));
    for (const auto& [dict, data] : streams)
        pdf.add(RawPdf::StreamObject(dict, data));
    return pdf.bytes();
}

struct Written {
    platform::PdfWriteResult result;
    QImage image; // the written page rendered at 1 pixel per point
};

Written WriteAndRender(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes,
                       const platform::PdfPagePictures& pictures) {
    Written written;
    const QString in = dir.filePath(name + "-in.pdf"), out = dir.filePath(name + "-out.pdf");
    EXPECT_TRUE(pdftest::WriteBytes(in, bytes));
    auto doc = pdftest::OpenOk(in);
    if (!doc)
        return written;
    platform::PdfWriteOptions options;
    options.staticId = true;
    written.result = doc->write(out, pictures, options);
    EXPECT_TRUE(written.result.ok) << written.result.message.toStdString();
    auto back = pdftest::OpenOk(out);
    if (back)
        written.image = back->page(0)->render(1.0);
    return written;
}

struct DamageCase {
    const char* name;
    std::vector<std::pair<QByteArray, QByteArray>> streams;
    bool contentKept;       // the blue half shows
    std::vector<int> named; // the pages named as not read whole
};

TEST(PdfWriteContent, EveryDamagedContentShowsItsStampAndWhatCanBeRead) {
    const QByteArray flate = "/Filter /FlateDecode";
    const DamageCase cases[] = {
        {"an unterminated string", {{{}, kBlueHalf + "BT (an unterminated string"}}, true, {}},
        {"an unterminated array", {{{}, kBlueHalf + "[ (x)"}}, true, {}},
        {"an unterminated dictionary", {{{}, kBlueHalf + "<< /A 1"}}, true, {}},
        {"an unterminated hexadecimal string", {{{}, kBlueHalf + "<4142"}}, true, {}},
        {"a stream that does not decode", {{flate, kBlueHalf + "q Q"}}, false, {0}},
        {"a deflated stream cut short",
         {{flate, qCompress(kBlueHalf + QByteArray("0 0 1 rg ").repeated(400)).mid(4).left(45)}},
         true,
         {}},
        {"a second stream that does not decode",
         {{{}, kBlueHalf}, {flate, "(not deflated"}},
         true,
         {0}},
        {"an unclosed inline image",
         {{{}, kBlueHalf + "BI /W 2 /H 2 /BPC 8 /CS /G ID \x01\x02\x03"}},
         true,
         {}},
        {"an unclosed text object", {{{}, kBlueHalf + "BT /F1 12 Tf 10 10 Td"}}, true, {}},
        {"a save left open with a transformation",
         {{{}, kBlueHalf + "q 0.2 0 0 0.2 0 0 cm"}},
         true,
         {}},
        {"a clip left on", {{{}, kBlueHalf + "0 0 10 10 re W n"}}, true, {}},
        {"more restores than saves", {{{}, kBlueHalf + "Q Q 0.1 0 0 0.1 0 0 cm"}}, true, {}},
        // Readers stop drawing the content at an operator short of operands,
        // or read what follows a hexadecimal string with other letters as
        // part of it.
        {"a text move short of operands", {{{}, kBlueHalf + "BT 20 100 Td Td ET"}}, true, {}},
        {"a rectangle short of operands", {{{}, kBlueHalf + "0 0 10 re f"}}, true, {}},
        {"a transformation short of operands", {{{}, kBlueHalf + "1 0 0 1 cm"}}, true, {}},
        {"an unknown operator before operands", {{{}, kBlueHalf + "0 0 zz 9 9 re f"}}, true, {}},
        {"too many operands", {{{}, kBlueHalf + "1 2 3 4 5 6 7 cm"}}, true, {}},
        {"a hexadecimal string with other letters", {{{}, kBlueHalf + "<4142 zz"}}, true, {}},
        {"an operator short of operands in the first of two streams",
         {{{}, kBlueHalf + "1 0 0 1 cm"}, {{}, "0 0 1 rg"}},
         true,
         {}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Written written =
            WriteAndRender(dir, QString::number(n++), OnePage(c.streams), RedStamp());
        ASSERT_FALSE(written.image.isNull());
        const QRgb stamp = written.image.pixel(150, 90);
        EXPECT_TRUE(pdftest::Near(stamp, Qt::red, 8)) << pdftest::Describe(stamp);
        if (c.contentKept) {
            const QRgb content = written.image.pixel(50, 100);
            EXPECT_TRUE(pdftest::Near(content, Qt::blue, 8)) << pdftest::Describe(content);
        }
        EXPECT_EQ(written.result.lostPages, c.named);
    }
}

// Sound content keeps the form it has always been written in: the page's
// own streams, between saves and restores, then the stamps.
TEST(PdfWriteContent, SoundContentIsWrittenAsItsOwnStreams) {
    QTemporaryDir dir;
    const QString in = dir.filePath("in.pdf"), out = dir.filePath("out.pdf");
    ASSERT_TRUE(pdftest::WriteBytes(in, OnePage({{{}, kBlueHalf}})));
    auto doc = pdftest::OpenOk(in);
    ASSERT_TRUE(doc);
    ASSERT_TRUE(doc->write(out, RedStamp(), {}).ok);
    QPDF written;
    written.processFile(out.toLocal8Bit().constData());
    QPDFPageObjectHelper page(written.getAllPages().front());
    std::vector<QPDFObjectHandle> contents = page.getPageContents();
    ASSERT_EQ(contents.size(), 3u);
    EXPECT_EQ(contents[1].getStreamData()->getSize(), static_cast<size_t>(kBlueHalf.size()));
    EXPECT_TRUE(page.getFormXObjects().empty()); // the stamp is drawn by the page itself
    EXPECT_EQ(page.getImages().size(), 1u);
}

// A default RGB colour space that gives each colour's components in
// another order: red is drawn as blue.
const QByteArray kSwappingDefaultRgb =
    "/ColorSpace << /DefaultRGB [/DeviceN [/A /B /C] /DeviceRGB 9 0 R] >>";

TEST(PdfWriteContent, TheStampKeepsItsColoursOnAPageWithDefaultColourSpaces) {
    // The stamp: a quadrant picture of colours whose order matters.
    platform::PdfPagePictures pictures(1);
    pictures[0].push_back(
        {pdftest::QuadrantPicture(QSize(120, 120), QColor(255, 0, 0), QColor(40, 200, 90)),
         kStampRect});
    QTemporaryDir dir;
    const Written onPlain =
        WriteAndRender(dir, "plain", OnePage({{{}, "1 0 0 rg 0 0 100 200 re f"}}), pictures);
    // The swapping page: objects 1 to 4 as OnePage makes them, then unused
    // ones up to the function, object 9.
    RawPdf swapped;
    swapped.add("<< /Type /Catalog /Pages 2 0 R >>");
    swapped.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    swapped.add(RawPdf::Page(2, "/Contents 4 0 R /Resources << " + kSwappingDefaultRgb + " >>"));
    swapped.add(RawPdf::StreamObject({}, "1 0 0 rg 0 0 100 200 re f"));
    for (int unused = 5; unused < 9; ++unused)
        swapped.add("null");
    swapped.add(RawPdf::StreamObject("/FunctionType 4 /Domain [0 1 0 1 0 1] /Range [0 1 0 1 0 1]",
                                     "{ 3 1 roll }"));
    const Written onSwapped = WriteAndRender(dir, "swapped", swapped.bytes(), pictures);
    ASSERT_FALSE(onPlain.image.isNull());
    ASSERT_FALSE(onSwapped.image.isNull());
    // The page's own red is recoloured: the fixture does swap.
    EXPECT_FALSE(pdftest::Near(onSwapped.image.pixel(50, 100), Qt::red, 40))
        << pdftest::Describe(onSwapped.image.pixel(50, 100));
    for (int y = int(kStampRect.top()) + 2; y < int(kStampRect.bottom()) - 2; y += 4) {
        for (int x = int(kStampRect.left()) + 2; x < int(kStampRect.right()) - 2; x += 4)
            ASSERT_EQ(onSwapped.image.pixel(x, y), onPlain.image.pixel(x, y))
                << x << "," << y << ": " << pdftest::Describe(onSwapped.image.pixel(x, y));
    }
}

const QByteArray kHello = "BT /F1 24 Tf 20 100 Td (Hello) Tj ET";

// A page saying "Hello": catalogue 1, page tree 2, page 3, content 4, font 5.
RawPdf HelloPage(const QByteArray& lengthOfContent = {}, const QByteArray& text = kHello) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(RawPdf::Page(2, "/Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >>"));
    pdf.add(lengthOfContent.isEmpty()
                ? RawPdf::StreamObject({}, text)
                : "<< /Length " + lengthOfContent + " >>\nstream\n" + text + "\nendstream");
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return pdf;
}

// HelloPage's content deflated, with `parms` beside its filter.
QByteArray DeflatedHelloPage(const QByteArray& parms) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.add(RawPdf::Page(2, "/Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >>"));
    pdf.add(RawPdf::StreamObject("/Filter /FlateDecode " + parms, qCompress(kHello).mid(4)));
    pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return pdf.bytes();
}

// `bytes` with the cross-reference entry of `object` giving offset 0. The
// table's entries are 20 bytes each, after "xref\n0 <n>\n".
QByteArray WithOffsetZero(QByteArray bytes, int object) {
    const qsizetype table = bytes.lastIndexOf("xref\n");
    const qsizetype first = bytes.indexOf('\n', table + 5) + 1;
    bytes.replace(first + object * 20, 10, "0000000000");
    return bytes;
}

TEST(PdfWriteContent, ContentOtherReadersRecoverIsKeptOrTheWriteNamesIt) {
    struct Case {
        const char* name;
        QByteArray bytes;
        bool kept;
    };
    const Case cases[] = {
        {"the page object at offset 0", WithOffsetZero(HelloPage().bytes(), 3), true},
        {"the content stream at offset 0", WithOffsetZero(HelloPage().bytes(), 4), true},
        {"an absurd stream length", HelloPage("999999999").bytes(), true},
        {"a text move short of operands after the text",
         HelloPage({}, "BT /F1 24 Tf 20 100 Td (Hello) Tj Td (World) Tj ET").bytes(), true},
        // Readers give parameters in an array beside one filter to none:
        // qpdf would apply the predictor.
        {"decode parameters in an array beside one filter",
         DeflatedHelloPage("/DecodeParms [<< /Predictor 12 /Columns 5 >>]"), true},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString("hello-%1").arg(n++);
        const Written written = WriteAndRender(dir, name, c.bytes, RedStamp());
        ASSERT_TRUE(written.result.ok);
        EXPECT_TRUE(fixtures::ViewerText(dir.filePath(name + "-in.pdf"))
                        .contains("Hello")); // poppler's own
        EXPECT_EQ(fixtures::ViewerText(dir.filePath(name + "-out.pdf")).contains("Hello"), c.kept);
        EXPECT_TRUE(written.result.lostPages.empty());
        EXPECT_TRUE(pdftest::Near(written.image.pixel(150, 90), Qt::red, 8));
    }
}

// A page whose content is nowhere in the file is written with its stamp,
// and named.
TEST(PdfWriteContent, APageWhoseContentIsLostIsNamed) {
    RawPdf pdf;
    pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    pdf.add(RawPdf::Page(2, "/Contents 5 0 R"));
    pdf.add(RawPdf::Page(2, "/Contents 9 0 R")); // no object 9
    pdf.add(RawPdf::StreamObject({}, kBlueHalf));
    QTemporaryDir dir;
    const Written written = WriteAndRender(dir, "lost", pdf.bytes(), RedStamp());
    EXPECT_EQ(written.result.lostPages, std::vector<int>{1});
}

// A page tree whose entries name a page's content stream or font: that
// object is no page, and stays what its page uses. Catalogue 1, page tree 2,
// page A 3 with content 4, font 5 of both pages, page B 6 with content 7.
TEST(PdfWriteContent, APageTreeThatListsAnotherObjectKeepsEveryPageWithItsContent) {
    struct Case {
        const char* name;
        QByteArray kids;
        QStringList texts; // of the pages, in order
    };
    const Case cases[] = {
        {"in place of a page", "[7 0 R 6 0 R]", {"Page B"}},
        {"between the pages", "[3 0 R 7 0 R 6 0 R]", {"Page A", "Page B"}},
        {"a font in place of a page", "[5 0 R 6 0 R]", {"Page B"}},
        {"a font between the pages", "[3 0 R 5 0 R 6 0 R]", {"Page A", "Page B"}},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids " + c.kids + " /Count 2 >>");
        const QByteArray resources = " /Resources << /Font << /F1 5 0 R >> >>";
        pdf.add(RawPdf::Page(2, "/Contents 4 0 R" + resources));
        pdf.add(RawPdf::StreamObject({}, "BT /F1 24 Tf 20 100 Td (Page A) Tj ET"));
        pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        pdf.add(RawPdf::Page(2, "/Contents 7 0 R" + resources));
        pdf.add(RawPdf::StreamObject({}, "BT /F1 24 Tf 20 100 Td (Page B) Tj ET"));
        const QString in = dir.filePath(QString("tree-%1-in.pdf").arg(n));
        const QString out = dir.filePath(QString("tree-%1-out.pdf").arg(n++));
        ASSERT_TRUE(pdf.write(in));
        auto doc = pdftest::OpenOk(in);
        ASSERT_TRUE(doc);
        ASSERT_EQ(doc->pageCount(), c.texts.size());
        platform::PdfPagePictures pictures(static_cast<size_t>(c.texts.size()));
        for (auto& page : pictures)
            page = RedStamp().front();
        platform::PdfWriteOptions options;
        options.staticId = true;
        const platform::PdfWriteResult written = doc->write(out, pictures, options);
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        auto back = pdftest::OpenOk(out);
        ASSERT_TRUE(back);
        ASSERT_EQ(back->pageCount(), c.texts.size());
        for (int i = 0; i < back->pageCount(); ++i) {
            SCOPED_TRACE(i);
            const QImage image = back->page(i)->render(1.0);
            EXPECT_TRUE(pdftest::Near(image.pixel(150, 90), Qt::red, 8));
            EXPECT_EQ(fixtures::ViewerText(out, i + 1).trimmed(), c.texts[i]);
        }
    }
}

// The fixture's second page has one content stream, whose deflated data no
// reader decodes: the page is written with its stamp and named, and the pages
// around it keep their text.
TEST(PdfWriteContent, APageWhoseOnlyContentStreamDoesNotDecodeIsNamed) {
    const QString in = corpus::Fixture(QStringLiteral("only-content-stream-undecodable.pdf"));
    if (in.isEmpty() || !QFileInfo(in).dir().exists())
        GTEST_SKIP() << "no fixtures beside the corpus (MARQUILLO_CORPUS)";
    ASSERT_TRUE(QFile::exists(in)) << in.toStdString();
    auto doc = pdftest::OpenOk(in);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 3);
    platform::PdfPagePictures pictures(3);
    for (auto& page : pictures)
        page = RedStamp().front();
    QTemporaryDir dir;
    const QString out = dir.filePath("out.pdf");
    const platform::PdfWriteResult written = doc->write(out, pictures, {});
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_EQ(written.lostPages, std::vector<int>{1});
    auto back = pdftest::OpenOk(out);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->pageCount(), 3);
    EXPECT_TRUE(fixtures::ViewerText(out, 1).contains("Line 20 of page 1"));
    EXPECT_TRUE(fixtures::ViewerText(out, 3).contains("Line 20 of page 3"));
    const QImage second = back->page(1)->render(1.0);
    EXPECT_TRUE(pdftest::Near(second.pixel(150, 90), Qt::red, 8));
}

// Pages that every reader draws whole: a font chosen inside a saved state,
// and text after its restore, shown in the font chosen before; decode
// parameters beside an array of filters, which readers give to none of them
// (qpdf refuses the stream). And a page whose first stream does not decode
// (junk with a string left open), whose second is sound: that one is not
// taken in, and the page is named. Each output reads as poppler reads its
// source, and qpdf reads each page's content whole.
TEST(PdfWriteContent, EachStreamReadersDecodeReadsInTheOutputAsInTheSource) {
    const struct {
        const char* file;
        std::vector<int> named;
    } cases[] = {
        {"font-chosen-inside-saved-state.pdf", {}},
        {"filter-array-one-parms-dict.pdf", {}},
        {"undecodable-stream-before-sound-one.pdf", {0}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString in = corpus::Fixture(QString::fromLatin1(c.file));
        if (in.isEmpty() || !QFileInfo(in).dir().exists())
            GTEST_SKIP() << "no fixtures beside the corpus (MARQUILLO_CORPUS)";
        ASSERT_TRUE(QFile::exists(in)) << in.toStdString();
        auto doc = pdftest::OpenOk(in);
        ASSERT_TRUE(doc);
        const QString out = dir.filePath(QString::fromLatin1(c.file));
        const platform::PdfWriteResult written = doc->write(out, RedStamp(), {});
        ASSERT_TRUE(written.ok) << written.message.toStdString();
        EXPECT_EQ(written.lostPages, c.named);
        const QString shown = fixtures::ViewerText(in);
        EXPECT_FALSE(shown.trimmed().isEmpty());
        EXPECT_EQ(fixtures::ViewerText(out).toStdString(), shown.toStdString());
        QPDF back;
        back.processFile(out.toLocal8Bit().constData());
        std::string content;
        Pl_String into("content", nullptr, content);
        EXPECT_NO_THROW(QPDFPageObjectHelper(back.getAllPages().front()).pipeContents(&into));
    }
}

// Every name the content draws is looked up in the page's resources: a page
// is named when one is absent, refers to no object, or is no object of the
// kind drawn. Catalogue 1, page tree 2, page 3, content 4, then a font 5, a
// picture 6, a graphics state 7, a picture's dictionary without data 8 and a
// shading 9.
TEST(PdfWriteContent, APageDrawingANameItsResourcesDoNotHoldIsNamed) {
    const struct {
        const char* name;
        QByteArray resources;
        QByteArray content;
        bool named;
    } cases[] = {
        {"text in a font that refers to no object", "/Font << /F1 5 0 R /F2 99 0 R >>",
         "BT /F2 24 Tf 20 100 Td (Hello) Tj ET", true},
        {"text in a font the resources lack", "/Font << /F1 5 0 R >>",
         "BT /F2 24 Tf 20 100 Td (Hello) Tj ET", true},
        {"a font the resources lack chosen, no text shown in it", "/Font << /F1 5 0 R >>",
         "BT /F2 24 Tf /F1 24 Tf 20 100 Td (Hello) Tj ET", false},
        // The font belongs to the graphics state: a restore brings back the
        // one chosen before its save, and one with no save changes nothing.
        {"a font the resources lack chosen inside a saved state, text after it",
         "/Font << /F1 5 0 R >>", "/F1 24 Tf q /F2 24 Tf Q BT 20 100 Td (Hello) Tj ET", false},
        {"text in a font the resources lack inside a saved state", "/Font << /F1 5 0 R >>",
         "/F1 24 Tf q BT /F2 24 Tf 20 100 Td (Hello) Tj ET Q", true},
        {"a font the resources lack chosen before a restore with no save", "/Font << /F1 5 0 R >>",
         "/F2 24 Tf Q BT 20 100 Td (Hello) Tj ET", true},
        {"a picture that is no stream", "/XObject << /IMG1 8 0 R >>", "q /IMG1 Do Q", true},
        {"a picture the resources lack beside one they hold", "/XObject << /IMG1 6 0 R >>",
         "q /IMG1 Do Q q /IMG2 Do Q", true},
        {"a graphics state the resources lack", "/Font << /F1 5 0 R >>", "/GS1 gs", true},
        {"a shading the resources lack", "/Font << /F1 5 0 R >>", "/Sh1 sh", true},
        {"a colour space the resources lack", "/Font << /F1 5 0 R >>", "/CS1 cs 1 sc", true},
        {"device colour spaces and marked content", "/Font << /F1 5 0 R >>",
         "/DeviceRGB cs 0 0 1 sc /DeviceGray CS 0 SC /Span << /MCID 0 >> BDC EMC /OC /MC0 BDC EMC",
         false},
        {"everything drawn held",
         "/Font << /F1 5 0 R >> /XObject << /IMG1 6 0 R >> /ExtGState << /GS1 7 0 R >> "
         "/Shading << /Sh1 9 0 R >> /ColorSpace << /CS1 /DeviceRGB >>",
         "/GS1 gs /CS1 cs 0 0 1 sc q 100 0 0 200 0 0 cm /IMG1 Do Q /Sh1 sh "
         "BT /F1 24 Tf 20 100 Td (Hello) Tj ET",
         false},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
        pdf.add(RawPdf::Page(2, "/Contents 4 0 R /Resources << " + c.resources + " >>"));
        pdf.add(RawPdf::StreamObject({}, c.content));
        pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
        pdf.add(RawPdf::StreamObject("/Type /XObject /Subtype /Image /Width 1 /Height 1 "
                                     "/ColorSpace /DeviceRGB /BitsPerComponent 8",
                                     QByteArray("\x00\x00\xff", 3)));
        pdf.add("<< /Type /ExtGState /CA 1 >>");
        pdf.add("<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                "/BitsPerComponent 8 /Length 3 >>");
        pdf.add("<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 200 0] /Function << "
                "/FunctionType 2 /Domain [0 1] /C0 [1 1 1] /C1 [0 0 1] /N 1 >> >>");
        const Written written =
            WriteAndRender(dir, QString("names-%1").arg(n++), pdf.bytes(), RedStamp());
        EXPECT_EQ(written.result.lostPages, c.named ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_TRUE(pdftest::Near(written.image.pixel(150, 90), Qt::red, 8));
    }
}

// A picture written whole inside the /XObject resources of the page tree's
// node, where a reference to a stream object belongs (poppler reads and
// draws it): the page shows it, and the written page holds it as a stream
// with its data and draws it. When its data cannot be found where its length
// says, the page is named instead.
TEST(PdfWriteContent, APictureWrittenInsideTheResourcesIsKeptOrThePageNamed) {
    const QByteArray blue("\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\xff", 12);
    const QByteArray image = "/Type /XObject /Subtype /Image /Width 2 /Height 2 "
                             "/ColorSpace /DeviceRGB /BitsPerComponent 8 ";
    const QByteArray hex = blue.toHex().toUpper() + ">";
    const struct {
        const char* name;
        QByteArray stream; // written in the node's /XObject under /IMG1
        bool kept;
    } cases[] = {
        {"hexadecimal", RawPdf::StreamObject(image + "/Filter /ASCIIHexDecode", hex), true},
        {"deflated", RawPdf::StreamObject(image + "/Filter /FlateDecode", qCompress(blue).mid(4)),
         true},
        // Read as tokens, these bytes make qpdf give up on the node.
        {"samples as they are", RawPdf::StreamObject(image, blue), true},
        {"a length short of its data",
         "<< " + image + "/Filter /ASCIIHexDecode /Length 9 >>\nstream\n" + hex + "\nendstream",
         false},
    };
    QTemporaryDir dir;
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawPdf pdf;
        pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
        pdf.add("<< /Type /Pages /Kids [3 0 R] /Count 1 /Resources << /XObject << /IMG1 " +
                c.stream + " >> >> >>");
        pdf.add(RawPdf::Page(2, "/Contents 4 0 R"));
        pdf.add(RawPdf::StreamObject({}, "q 100 0 0 200 0 0 cm /IMG1 Do Q"));
        const QString name = QString("inside-%1").arg(n++);
        const Written written = WriteAndRender(dir, name, pdf.bytes(), RedStamp());
        ASSERT_FALSE(written.image.isNull());
        EXPECT_EQ(written.result.lostPages, c.kept ? std::vector<int>{} : std::vector<int>{0});
        EXPECT_EQ(pdftest::Near(written.image.pixel(50, 100), Qt::blue, 8), c.kept)
            << pdftest::Describe(written.image.pixel(50, 100));
        EXPECT_TRUE(pdftest::Near(written.image.pixel(150, 90), Qt::red, 8));
        // The page is shown as it is written.
        auto shown = pdftest::OpenOk(dir.filePath(name + "-in.pdf"));
        ASSERT_TRUE(shown);
        EXPECT_EQ(pdftest::Near(shown->page(0)->render(1.0).pixel(50, 100), Qt::blue, 8), c.kept);
        QPDF out;
        out.processFile(dir.filePath(name + "-out.pdf").toLocal8Bit().constData());
        QPDFObjectHandle kept = QPDFPageObjectHelper(out.getAllPages().front())
                                    .getAttribute("/Resources", false)
                                    .getKey("/XObject")
                                    .getKey("/IMG1");
        EXPECT_EQ(kept.isStream(), c.kept);
        if (c.kept) {
            EXPECT_EQ(kept.getStreamData()->getSize(), static_cast<size_t>(blue.size()));
        }
    }
}

} // namespace
