// The page frame of written documents: every box kept, pictures placed in
// the displayed box (the crop box) as every viewer shows it, drawn in the
// page's initial graphics state, no page lost and the source's protection
// kept. Outputs are judged by outside tools: pdftoppm -cropbox renders what a
// viewer shows, qpdf checks and describes the encryption.

#include "PdfFixtures.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"
#include "QpdfCheck.h"
#include "SixFramePages.h"
#include "ViewerRender.h"

#include "platform/pdf/PdfAssembly.h"
#include "platform/pdf/PdfDocument.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace fixtures;

namespace {

class PdfPageFrameTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

TEST_F(PdfPageFrameTest, PicturesLandInTheCropBoxAndEveryBoxIsKept) {
    ASSERT_TRUE(WritePdfFixture(path("in.pdf"), SixFramePages()));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    // Two pictures a page: 10 points from the displayed top-left corner and
    // 10 points from the displayed bottom-right corner.
    const QSizeF stamp(60, 30);
    PdfPagePictures pictures(static_cast<size_t>(doc->pageCount()));
    for (int i = 0; i < doc->pageCount(); ++i) {
        const QSizeF shown = doc->page(i)->displayedSize();
        for (const QPointF at : {QPointF(10, 10), QPointF(shown.width() - 70, shown.height() - 40)})
            pictures[static_cast<size_t>(i)].push_back(
                {pdftest::QuadrantPicture(QSize(240, 120), Qt::blue, Qt::red), QRectF(at, stamp)});
    }
    PdfWriteOptions options;
    options.staticId = true;
    const PdfWriteResult written = doc->write(path("out.pdf"), pictures, options);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_EQ(pdftest::QpdfCheckFailure(path("out.pdf")).toStdString(), "");

    auto out = pdftest::OpenOk(path("out.pdf"));
    ASSERT_TRUE(out);
    ASSERT_EQ(out->pageCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto before = doc->page(i);
        const auto after = out->page(i);
        for (PdfBox box : {PdfBox::Media, PdfBox::Crop, PdfBox::Bleed, PdfBox::Trim, PdfBox::Art}) {
            EXPECT_EQ(after->box(box), before->box(box)) << static_cast<int>(box);
            EXPECT_EQ(after->hasBox(box), before->hasBox(box)) << static_cast<int>(box);
        }
        EXPECT_EQ(after->rotation(), before->rotation());

        const QImage view = ViewerRender(path("out.pdf"), i);
        ASSERT_FALSE(view.isNull());
        const QSizeF shown = before->displayedSize();
        EXPECT_NEAR(view.width(), shown.width(), 1.0);
        EXPECT_NEAR(view.height(), shown.height(), 1.0);
        for (const QPointF at :
             {QPointF(10, 10), QPointF(shown.width() - 70, shown.height() - 40)}) {
            const int x = static_cast<int>(at.x()), y = static_cast<int>(at.y());
            EXPECT_TRUE(pdftest::Near(view.pixel(x + 8, y + 4), Qt::blue))
                << x << "," << y << " " << pdftest::Describe(view.pixel(x + 8, y + 4));
            EXPECT_TRUE(pdftest::Near(view.pixel(x + 50, y + 24), Qt::red));
            EXPECT_TRUE(pdftest::Near(view.pixel(x - 4, y - 4), Qt::white, 30));
            EXPECT_TRUE(pdftest::Near(view.pixel(x + 64, y + 34), Qt::white, 30));
        }
    }
}

struct StateCase {
    const char* name;
    QString content; // page content that leaves the graphics state changed
};

const StateCase kStateCases[] = {
    {"balanced", "q 0.5 g 0 0 10 10 re f Q\n"},
    {"extra Q, clip left on", "Q 0 0 5 5 re W n\n"},
    {"two extra Q, then a scale", "Q Q 0.1 0 0 0.1 0 0 cm\n"},
    {"q never restored, clip and move", "q 150 150 5 5 re W n 1 0 0 1 500 500 cm\n"},
    {"restore, save, clip", "Q q 0 0 1 1 re W n q\n"},
};

TEST_F(PdfPageFrameTest, PicturesAreDrawnInTheInitialGraphicsState) {
    for (const StateCase& c : kStateCases) {
        SCOPED_TRACE(c.name);
        PdfFixture fixture = PdfFixtureOfPages(1, 200, 200);
        fixture.pages[0].content = c.content;
        const QString in = path(QString("in-%1.pdf").arg(c.name));
        const QString out = path(QString("out-%1.pdf").arg(c.name));
        ASSERT_TRUE(WritePdfFixture(in, fixture));
        auto doc = pdftest::OpenOk(in);
        ASSERT_TRUE(doc);
        PdfPagePictures pictures(1);
        pictures[0].push_back(
            {pdftest::QuadrantPicture(QSize(8, 8), Qt::blue, Qt::blue), QRectF(60, 60, 80, 80)});
        ASSERT_TRUE(doc->write(out, pictures).ok);
        const QImage view = ViewerRender(out, 0);
        ASSERT_FALSE(view.isNull());
        EXPECT_TRUE(pdftest::Near(view.pixel(100, 100), Qt::blue))
            << pdftest::Describe(view.pixel(100, 100));
        EXPECT_TRUE(pdftest::Near(view.pixel(65, 135), Qt::blue));
    }
}

// A longer document's contents are read as stored and decoded on worker
// threads: its pages, each with content that leaves the state changed,
// stored compressed, get their pictures in the initial state as well.
TEST_F(PdfPageFrameTest, PicturesOfALongDocumentAreDrawnInTheInitialGraphicsState) {
    constexpr size_t kRounds = 3; // enough pages that they go to the workers
    PdfFixture fixture = PdfFixtureOfPages(std::size(kStateCases) * kRounds, 200, 200);
    for (size_t i = 0; i < fixture.pages.size(); ++i)
        fixture.pages[i].content = kStateCases[i % std::size(kStateCases)].content;
    ASSERT_TRUE(WritePdfFixture(path("in.pdf"), fixture));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    PdfPagePictures pictures(fixture.pages.size());
    for (auto& page : pictures)
        page.push_back(
            {pdftest::QuadrantPicture(QSize(8, 8), Qt::blue, Qt::blue), QRectF(60, 60, 80, 80)});
    ASSERT_TRUE(doc->write(path("out.pdf"), pictures).ok);
    for (size_t i = std::size(kStateCases); i < 2 * std::size(kStateCases); ++i) {
        SCOPED_TRACE(kStateCases[i % std::size(kStateCases)].name);
        const QImage view = ViewerRender(path("out.pdf"), static_cast<int>(i));
        ASSERT_FALSE(view.isNull());
        EXPECT_TRUE(pdftest::Near(view.pixel(100, 100), Qt::blue))
            << pdftest::Describe(view.pixel(100, 100));
        EXPECT_TRUE(pdftest::Near(view.pixel(65, 135), Qt::blue));
    }
}

// A page with a user unit keeps it, and its pictures are placed in the
// page's own units like everything else on it: wherever a viewer honours
// the unit, it enlarges the page and its stamps alike, so a stamp stays
// where it was placed among the page's content.
TEST_F(PdfPageFrameTest, APageKeepsItsUserUnitAndItsPicturesStayInItsUnits) {
    pdftest::RawPdf raw;
    raw.add("<< /Type /Catalog /Pages 2 0 R >>");
    raw.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    raw.add(pdftest::RawPdf::Page(2, "/UserUnit 2.5 /Contents 4 0 R"));
    raw.add(pdftest::RawPdf::StreamObject({}, "1 0 0 rg 0 0 100 100 re f"));
    ASSERT_TRUE(raw.write(path("unit.pdf")));
    auto doc = pdftest::OpenOk(path("unit.pdf"));
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->page(0)->displayedSize(), QSizeF(200, 200));
    PdfPagePictures pictures(1);
    pictures[0].push_back(
        {pdftest::QuadrantPicture(QSize(8, 8), Qt::blue, Qt::blue), QRectF(120, 20, 40, 40)});
    ASSERT_TRUE(doc->write(path("out.pdf"), pictures).ok);
    EXPECT_EQ(pdftest::QpdfCheckFailure(path("out.pdf")).toStdString(), "");
    QPDF written;
    written.processFile(path("out.pdf").toLocal8Bit().constData());
    QPDFObjectHandle page = written.getAllPages().front();
    ASSERT_TRUE(page.getKey("/UserUnit").isNumber());
    EXPECT_DOUBLE_EQ(page.getKey("/UserUnit").getNumericValue(), 2.5);
    const QImage view = ViewerRender(path("out.pdf"), 0);
    ASSERT_EQ(view.size(), QSize(200, 200));
    EXPECT_TRUE(pdftest::Near(view.pixel(140, 40), Qt::blue)); // the stamp
    EXPECT_TRUE(pdftest::Near(view.pixel(50, 150), Qt::red));  // the page's content
    EXPECT_TRUE(pdftest::Near(view.pixel(150, 150), Qt::white, 30));
}

TEST_F(PdfPageFrameTest, ThirtyPagesInObjectStreamsComeOutThirty) {
    ASSERT_TRUE(pdftest::WriteObjectStreamPdf(path("in.pdf"), 30));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 30);
    PdfPagePictures pictures(30);
    for (auto& page : pictures)
        page.push_back({pdftest::QuadrantPicture(QSize(8, 8), Qt::blue, Qt::red), {0, 0, 20, 20}});
    const PdfWriteResult written = doc->write(path("out.pdf"), pictures);
    ASSERT_TRUE(written.ok) << written.message.toStdString();
    EXPECT_EQ(ReadPdfStructure(path("out.pdf")).pages, 30);
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {path("out.pdf")});
    pdfinfo.waitForFinished(60000);
    EXPECT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains("Pages:           30"));
}

// A page the page tree lists but whose object cannot be read is counted by
// every reader: it is kept as an empty page, so the document has the pages
// other viewers show, the pages after it keep their numbers, and all of them
// are written.
TEST_F(PdfPageFrameTest, AnUnreadablePageStaysAsAnEmptyPage) {
    ASSERT_TRUE(pdftest::WriteUnreadablePagePdf(path("in.pdf"), 30, 28));
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {path("in.pdf")});
    pdfinfo.waitForFinished(60000);
    ASSERT_TRUE(QString::fromUtf8(pdfinfo.readAllStandardOutput()).contains("Pages:           30"));
    auto doc = pdftest::OpenOk(path("in.pdf"));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), 30);
    EXPECT_EQ(doc->page(27)->displayedSize(), QSizeF(300, 400));
    EXPECT_TRUE(doc->warnings().join(' ').contains("page 28 could not be read"));
    PdfPagePictures pictures(30);
    for (auto& page : pictures)
        page.push_back({pdftest::QuadrantPicture(QSize(8, 8), Qt::red, Qt::red), {0, 0, 20, 20}});
    ASSERT_TRUE(doc->write(path("out.pdf"), pictures).ok);
    EXPECT_EQ(pdftest::QpdfCheckFailure(path("out.pdf")).toStdString(), "");
    EXPECT_EQ(ReadPdfStructure(path("out.pdf")).pages, 30);
    const QImage empty = ViewerRender(path("out.pdf"), 27);
    ASSERT_EQ(empty.size(), QSize(300, 400));
    EXPECT_TRUE(pdftest::Near(empty.pixel(10, 10), Qt::red));         // its stamp
    EXPECT_TRUE(pdftest::Near(empty.pixel(150, 200), Qt::white, 30)); // nothing else
    EXPECT_TRUE(pdftest::Near(ViewerRender(path("out.pdf"), 28).pixel(150, 200), Qt::blue));
}

struct ProtectionCase {
    const char* name;
    QString user, owner;
    PdfFixtureEncryption method;
    bool restricted;
};

TEST_F(PdfPageFrameTest, SavedAndMergedDocumentsKeepTheSourcesProtection) {
    const ProtectionCase cases[] = {
        {"owner only, AES-256, print and modify forbidden", "", "owner",
         PdfFixtureEncryption::Aes256, true},
        {"user password, AES-256", "user", "owner", PdfFixtureEncryption::Aes256, false},
        {"user password, AES-128, restricted", "user", "owner", PdfFixtureEncryption::Aes128, true},
        {"user password, RC4", "user", "owner", PdfFixtureEncryption::Rc4, false},
    };
    for (const ProtectionCase& c : cases) {
        SCOPED_TRACE(c.name);
        PdfFixture fixture = PdfFixtureOfPages(2);
        fixture.userPassword = c.user;
        fixture.ownerPassword = c.owner;
        fixture.encryption = c.method;
        fixture.forbidPrintAndModify = c.restricted;
        const QString in = path(QString("in-%1.pdf").arg(c.name));
        ASSERT_TRUE(WritePdfFixture(in, fixture));
        auto doc = pdftest::OpenOk(in, c.user);
        ASSERT_TRUE(doc);
        PdfPagePictures pictures(1);
        pictures[0].push_back(
            {pdftest::QuadrantPicture(QSize(8, 8), Qt::blue, Qt::red), QRectF(0, 0, 20, 20)});
        const QString saved = path(QString("saved-%1.pdf").arg(c.name));
        ASSERT_TRUE(doc->write(saved, pictures).ok);
        const QString merged = path(QString("merged-%1.pdf").arg(c.name));
        ASSERT_TRUE(PdfAssemble({{doc.get(), pictures}}, merged, {}).ok);
        const QString expected = QpdfShowEncryption(in, c.user);
        ASSERT_TRUE(expected.contains("R = ")) << expected.toStdString();
        for (const QString& out : {saved, merged}) {
            EXPECT_EQ(QpdfShowEncryption(out, c.user).toStdString(), expected.toStdString());
            EXPECT_EQ(pdftest::QpdfCheckFailure(out, false, c.user).toStdString(), "");
            // Without the user password it stays closed; with it, it opens.
            EXPECT_EQ(PdfDocument::open(out).ok(), c.user.isEmpty());
            auto reopened = pdftest::OpenOk(out, c.user);
            ASSERT_TRUE(reopened);
            EXPECT_EQ(reopened->pageCount(), 2);
            EXPECT_FALSE(ViewerRender(out, 0, c.user).isNull());
        }
    }
}

} // namespace
