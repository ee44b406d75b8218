// Printing: the pages with their stamps drawn onto a PDF writer standing in
// for a printer, turned only when their orientation differs from the
// paper's; the print copy deleted afterwards; the document untouched. On a
// print server of the test's own: the sheets on the printer's paper, the
// print dialog's settings as the job's options, and a print the print
// system did not take said as such, with nothing left behind.

#include "DocumentTestSupport.h"
#include "IppStandIn.h"
#include "ScopedEnv.h"
#include "TestFiles.h"

#include "document/DocumentPrint.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

using namespace doctest;
using namespace fixtures;
using testsupport::IppStandIn;
using Behaviour = testsupport::IppStandIn::Behaviour;

namespace {

class DocumentPrintTest : public DocumentTest {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(tempFolder())); }

    QString tempFolder() const { return dir.filePath("Temp"); }

    // Page 0 portrait, page 1 landscape, page 2 portrait; the left half of
    // each is red; a blue stamp on page 0.
    std::unique_ptr<DocumentModel> mixedModel() {
        PdfFixture fixture;
        fixture.pages.clear();
        for (QSizeF size : {QSizeF(400, 600), QSizeF(600, 400), QSizeF(400, 600)}) {
            PdfFixturePage page;
            page.width = size.width();
            page.height = size.height();
            page.content =
                QString("1 0 0 rg 0 0 %1 %2 re f").arg(size.width() / 2).arg(size.height());
            fixture.pages.push_back(page);
        }
        const QString path = dir.filePath("mixed.pdf");
        EXPECT_TRUE(WritePdfFixture(path, fixture));
        auto model = openModel(path);
        auto blue = std::make_shared<CustomPic>(40, 40);
        blue->Picture = Filled(blue->Picture.size(), QColor(Qt::blue));
        blue->TheRect = QRectF(300, 500, 40, 40);
        EXPECT_EQ(model->addStamp(0, blue), 0);
        model->setModified(true);
        return model;
    }

    // A4 portrait, no margins, 72 dpi: one device pixel per point.
    std::unique_ptr<QPdfWriter> a4Writer(const QString& path) {
        auto writer = std::make_unique<QPdfWriter>(path);
        writer->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer->setResolution(72);
        return writer;
    }

    // Share of red pixels in the top and bottom halves and the left and
    // right halves of a printed page.
    struct Red {
        double top, bottom, left, right;
    };
    static Red redShares(const QImage& page) {
        double counts[4] = {};
        double total[4] = {};
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QRgb p = page.pixel(x, y);
                const bool red = qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
                const int halves[2] = {y < page.height() / 2 ? 0 : 1, x < page.width() / 2 ? 2 : 3};
                for (int h : halves) {
                    counts[h] += red;
                    total[h] += 1;
                }
            }
        }
        return {counts[0] / total[0], counts[1] / total[1], counts[2] / total[2],
                counts[3] / total[3]};
    }
};

TEST_F(DocumentPrintTest, PagesTurnOnlyWhenTheirOrientationDiffersFromThePapers) {
    auto model = mixedModel();
    const QString out = dir.filePath("printed.pdf");
    {
        auto writer = a4Writer(out);
        const DocumentPrintResult result = DocumentPrint(*model, *writer, tempFolder());
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(result.pagesPrinted, 3);
    }
    auto printed = openModel(out);
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(printed->page(i)->mediaWidth(), 595) << i;
        EXPECT_EQ(printed->page(i)->mediaHeight(), 842) << i;
    }
    // Portrait pages print upright: red on the left.
    const Red upright = redShares(printed->page(0)->render(0.5));
    EXPECT_GT(upright.left, 0.8);
    EXPECT_LT(upright.right, 0.1);
    // The landscape page is turned counter-clockwise: its left half at the
    // bottom.
    const Red turned = redShares(printed->page(1)->render(0.5));
    EXPECT_GT(turned.bottom, 0.5);
    EXPECT_LT(turned.top, 0.1);
    // The stamp is printed.
    const QImage first = printed->page(0)->render(1.0);
    int blue = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            blue += qBlue(first.pixel(x, y)) > 200 && qRed(first.pixel(x, y)) < 60;
    EXPECT_GT(blue, 500);
}

TEST_F(DocumentPrintTest, ThePrintCopyIsDeletedAndTheDocumentUntouched) {
    auto model = mixedModel();
    model->removePage(2);
    auto writer = a4Writer(dir.filePath("printed.pdf"));
    ASSERT_TRUE(DocumentPrint(*model, *writer, tempFolder()).ok);
    EXPECT_TRUE(QDir(tempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(model->isModified());
    EXPECT_EQ(model->pageCount(), 2);
    EXPECT_EQ(model->stamps(0)->ThePictures.size(), 1u);
}

// The copy holds the document in clear, also when the document is
// encrypted: nobody else may read it while it exists.
TEST_F(DocumentPrintTest, ThePrintCopyIsReadableByItsOwnerAlone) {
    auto model = mixedModel();
    QString message;
    const std::unique_ptr<DocumentPrintCopy> copy =
        DocumentPrintCopy::write(*model, tempFolder(), &message);
    ASSERT_TRUE(copy) << message.toStdString();
    EXPECT_EQ(QFileInfo(copy->path()).permissions() &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(DocumentPrintTest, TheRangeIsClippedToTheDocument) {
    auto model = mixedModel();
    const struct {
        int from, to, printed;
    } cases[] = {{1, 0, 3}, {2, 999, 2}, {3, 3, 1}, {4, 9, 0}};
    for (const auto& c : cases) {
        auto writer = a4Writer(dir.filePath("range.pdf"));
        DocumentPrintOptions options;
        options.fromPage = c.from;
        options.toPage = c.to;
        const DocumentPrintResult result = DocumentPrint(*model, *writer, tempFolder(), options);
        EXPECT_TRUE(result.ok) << c.from << "-" << c.to;
        EXPECT_EQ(result.pagesPrinted, c.printed) << c.from << "-" << c.to;
    }
}

TEST_F(DocumentPrintTest, ACopyThatCannotBeWrittenPrintsNothing) {
    auto model = mixedModel();
    auto writer = a4Writer(dir.filePath("printed.pdf"));
    const DocumentPrintResult result =
        DocumentPrint(*model, *writer, dir.filePath("no/such/folder"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("Unable to save the temp file before printing"))
        << result.message.toStdString();
}

TEST_F(DocumentPrintTest, AFileThatIsNoPdfIsNamedInTheMessage) {
    const QString path = dir.filePath("not a pdf.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text");
    file.close();
    auto writer = a4Writer(dir.filePath("printed.pdf"));
    const DocumentPrintResult result = DocumentPrintFile(path, *writer, {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "Unable to open the document : " + path);
}

TEST_F(DocumentPrintTest, WithoutAPrinterTheStatusSaysSo) {
    auto model = mixedModel();
    platform::PrintServer none;
    none.address = dir.filePath("no-print-server.sock");
    const DocumentPrintResult result = DocumentPrintOnPrinter(*model, tempFolder(), none);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "No printer is set up: nothing was printed.");
    EXPECT_TRUE(QDir(tempFolder()).entryList(QDir::Files).isEmpty());
}

// The print system's default destination prints the sheets on its own
// paper, inside its margins, as one job named after the document.
TEST_F(DocumentPrintTest, TheDefaultPrinterTakesTheSheetsOnItsOwnPaper) {
    const testsupport::ScopedEnv printer("PRINTER"); // the user's choice stays out
    const testsupport::ScopedEnv lpdest("LPDEST");
    auto model = mixedModel();
    const IppStandIn server;
    const DocumentPrintResult result =
        DocumentPrintOnPrinter(*model, tempFolder(), {server.Address()});
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.pagesPrinted, 3);
    EXPECT_TRUE(QDir(tempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_EQ(server.Jobs().size(), 1u);
    std::map<QByteArray, QByteArray> job = server.Jobs()[0];
    EXPECT_EQ(job["job-name"], "mixed.pdf");
    EXPECT_EQ(job["media"], "iso_a5_148x210mm");
    ASSERT_EQ(server.Documents().size(), 1u);
    const QString sheets = dir.filePath("sheets.pdf");
    testsupport::WriteFile(sheets, server.Documents()[0]);
    auto printed = openModel(sheets);
    ASSERT_TRUE(printed);
    ASSERT_EQ(printed->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(printed->page(i)->mediaWidth(), 420) << i; // A5
        EXPECT_EQ(printed->page(i)->mediaHeight(), 595) << i;
    }
    // The upright page's red half fills the width left of the centre but
    // none of the quarter-inch margin.
    const QImage first = printed->page(0)->render(1.0);
    auto redIn = [&first](int x) {
        int red = 0;
        for (int y = 0; y < first.height(); ++y)
            red += qRed(first.pixel(x, y)) > 200 && qGreen(first.pixel(x, y)) < 60;
        return red;
    };
    EXPECT_EQ(redIn(10), 0);
    EXPECT_GT(redIn(40), first.height() / 2);
}

// A print the print system does not take is no print: the message says
// what the print system answered, or that it did not, and neither the
// print copy nor the spool stays behind.
TEST_F(DocumentPrintTest, APrintThePrintSystemDidNotTakeSaysWhy) {
    const testsupport::ScopedEnv printer("PRINTER");
    const testsupport::ScopedEnv lpdest("LPDEST");
    auto model = mixedModel();
    const struct {
        const char* what;
        Behaviour behaviour;
        int waitMs;
        const char* message;
    } rows[] = {
        {"refused", Behaviour::NotAccepting, 30000,
         "The print system did not take the job: nothing was printed (Queue \"Office\" is out of "
         "service)."},
        {"silent", Behaviour::Silent, 500, "The print system did not answer: nothing was printed."},
        {"no default printer", Behaviour::NoDefault, 30000,
         "The print system has no printer to print on: nothing was printed (No default "
         "destination)."},
        {"a password asked for", Behaviour::AsksForPassword, 30000,
         "The print system asks for a password, which a print never gives: nothing was "
         "printed."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const IppStandIn server(row.behaviour);
        const DocumentPrintResult result =
            DocumentPrintOnPrinter(*model, tempFolder(), {server.Address(), row.waitMs});
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message.toStdString(), row.message);
        EXPECT_TRUE(server.Documents().empty());
        EXPECT_TRUE(QDir(tempFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// What the print dialog set reaches the print system as Qt's own CUPS
// printing handed it over: paper, copies and collation, sides, orientation.
TEST(DocumentPrintRules, ThePrintDialogsSettingsBecomeTheJobsOptions) {
    using Options = std::vector<std::pair<QString, QString>>;
    const struct {
        int copies;
        bool collate;
        QPageLayout::Orientation orientation;
        QPageSize::PageSizeId paper;
        Options options;
    } rows[] = {
        {1, true, QPageLayout::Portrait, QPageSize::A4, {{"media", "A4"}, {"sides", "one-sided"}}},
        {3,
         true,
         QPageLayout::Landscape,
         QPageSize::Letter,
         {{"media", "Letter"},
          {"copies", "3"},
          {"Collate", "True"},
          {"sides", "one-sided"},
          {"landscape", ""}}},
        {2,
         false,
         QPageLayout::Portrait,
         QPageSize::A5,
         {{"media", "A5"}, {"copies", "2"}, {"sides", "one-sided"}}},
    };
    for (const auto& row : rows) {
        // A printer writing a file stands in for the dialog's printer: it
        // keeps the same settings (and no duplex).
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setDocName(QStringLiteral("Report.pdf"));
        printer.setCopyCount(row.copies);
        printer.setCollateCopies(row.collate);
        printer.setPageSize(QPageSize(row.paper));
        printer.setPageOrientation(row.orientation);
        const DocumentPrintJob job = DocumentPrintJobFor(printer);
        EXPECT_EQ(job.options, row.options) << row.copies;
        EXPECT_EQ(job.title, QStringLiteral("Report.pdf"));
        EXPECT_EQ(job.layout.orientation(), row.orientation);
        EXPECT_EQ(job.resolution, printer.resolution());
        EXPECT_TRUE(job.queue.isEmpty()); // no printer of the print system
    }
}

TEST(DocumentPrintRules, TurnOnlyAcrossOrientations) {
    const struct {
        QSizeF page, paper;
        bool turns;
    } cases[] = {{{612, 792}, {595, 842}, false}, {{792, 612}, {595, 842}, true},
                 {{792, 612}, {842, 595}, false}, {{612, 792}, {842, 595}, true},
                 {{500, 500}, {595, 842}, false}, {{595.9, 595.2}, {595, 842}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(DocumentPrintTurnsPage(c.page, c.paper), c.turns)
            << c.page.width() << "x" << c.page.height();
}

TEST(DocumentPrintRules, CopyNamesCarryDateTimeAndTicks) {
    const QDateTime when(QDate(2026, 1, 31), QTime(14, 25, 1));
    EXPECT_EQ(DocumentPrintCopyName("/x/Report.final.pdf", when, 8812),
              "Report.final-2026-01-31 142501-8812.pdf");
    EXPECT_NE(DocumentPrintCopyName("/x/a.pdf", when, 1),
              DocumentPrintCopyName("/x/a.pdf", when, 2));
}

class DocumentSameSizeTest : public DocumentTest {};

TEST_F(DocumentSameSizeTest, SizesAreComparedExactlyAndRotationDoesNotCount) {
    const struct {
        std::vector<QSizeF> sizes;
        bool same;
    } cases[] = {{{{612, 792}}, true},
                 {{{612, 792}, {612, 792}}, true},
                 {{{612, 792}, {595, 842}}, false},
                 {{{612, 792}, {612, 792.5}}, false}};
    int n = 0;
    for (const auto& c : cases) {
        PdfFixture fixture;
        fixture.pages.clear();
        for (QSizeF s : c.sizes) {
            PdfFixturePage page;
            page.width = s.width();
            page.height = s.height();
            fixture.pages.push_back(page);
        }
        const QString path = dir.filePath(QString("s%1.pdf").arg(n++));
        ASSERT_TRUE(WritePdfFixture(path, fixture));
        auto model = openModel(path);
        ASSERT_TRUE(model);
        EXPECT_EQ(DocumentPagesHaveOneSize(*model), c.same) << n;
        if (model->pageCount() > 1) {
            model->setRotation(1, 90);
            EXPECT_EQ(DocumentPagesHaveOneSize(*model), c.same) << n;
        }
    }
}

} // namespace
