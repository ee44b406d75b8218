// Printing a document window on both roads, with the dialogs answered by
// the test and the printer writing a PDF file: the pages of the range with
// their stamps, the orientation the page setup starts in, the print copy
// deleted once printed, and the messages when no copy can be written. On a
// print server of the test's own: the job taken, or refused in the print
// system's words.

#include "DocWindowTestSupport.h"
#include "IppStandIn.h"
#include "ScopedEnv.h"
#include "TestFiles.h"

#include "controls/CC1Button.h"
#include "core/App.h"
#include "platform/pdf/PdfDocument.h"

#include <QDir>
#include <QPrinter>

namespace {

using namespace dwtest;

class PrintWindowTest : public DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(dir.filePath("Temp")));
        app.TempFolder = dir.filePath("Temp");
        output = dir.filePath("printed.pdf");
        wMain::PrintHooks().PageSetup = [this](QPrinter& printer, QWidget*) {
            setUpOrientations << printer.pageLayout().orientation();
            return acceptSetUp;
        };
        wMain::PrintHooks().Print = [this](QPrinter& printer, QWidget*, int pages) {
            // A printer of no print system, which prints on the default
            // destination, stands in for a printer of the test's server.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(toPrintServer ? QString() : output);
            if (range.first > 0) {
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(range.first, range.second);
            }
            jobNames << printer.docName();
            dialogPages = pages;
            return acceptPrint;
        };
    }
    void TearDown() override {
        wMain::PrintHooks() = {};
        DocWindowTest::TearDown();
    }

    int printedPages() const {
        auto printed = platform::PdfDocument::open(output);
        return printed.ok() ? printed.document->pageCount() : -1;
    }
    QStringList copiesLeft() const {
        return QDir(app.TempFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    QString output;
    bool toPrintServer = false;
    bool acceptSetUp = true;
    bool acceptPrint = true;
    std::pair<int, int> range{0, 0};
    QList<QPageLayout::Orientation> setUpOrientations;
    QStringList jobNames;
    int dialogPages = 0;
};

TEST_F(PrintWindowTest, FilePrintPrintsTheRangeWithTheStampsAndDeletesTheCopy) {
    wMain& window = open(writePlain(3));
    stampPage(window, 2);
    range = {2, 999};
    EXPECT_TRUE(window._MenuPrint_Action());
    EXPECT_EQ(dialogPages, 3);
    EXPECT_EQ(printedPages(), 2); // pages 2 and 3, the range clipped
    // The stamp placed and not saved is printed on the first sheet (page 2).
    auto printed = platform::PdfDocument::open(output);
    ASSERT_TRUE(printed.ok());
    const QImage sheet = printed.document->page(0)->render(0.5);
    bool green = false;
    for (int y = 0; y < sheet.height() && !green; ++y) {
        for (int x = 0; x < sheet.width() && !green; ++x) {
            const QRgb p = sheet.pixel(x, y);
            green = qGreen(p) > 150 && qRed(p) < 60 && qBlue(p) < 60;
        }
    }
    EXPECT_TRUE(green);
    EXPECT_TRUE(copiesLeft().isEmpty());
    // The window is as it was: still unsaved, same title.
    EXPECT_TRUE(window.DocIsModified());
    EXPECT_FALSE(app.PrinterSettings.isEmpty());
}

TEST_F(PrintWindowTest, ACancelledDialogPrintsNothingAndStillDeletesTheCopy) {
    wMain& window = open(writePlain(2));
    acceptSetUp = false;
    EXPECT_FALSE(window.PrintMac(window.TheSourceFile(), true));
    window.PrintTheDoc();
    EXPECT_TRUE(jobNames.isEmpty());
    EXPECT_TRUE(app.PrinterSettings.isEmpty());
    acceptSetUp = true;
    acceptPrint = false;
    window.PrintTheDoc();
    EXPECT_FALSE(QFileInfo::exists(output));
    EXPECT_TRUE(copiesLeft().isEmpty());
}

TEST_F(PrintWindowTest, PageSetupStartsInTheFirstPagesOrientation) {
    fixtures::PdfFixturePage landscape;
    landscape.width = 500;
    landscape.height = 300;
    fixtures::PdfFixturePage portrait;
    portrait.width = 300;
    portrait.height = 500;
    wMain& wide = open(writeDocument({landscape, landscape}));
    wMain& mixed = open(writeDocument({landscape, portrait}));
    acceptSetUp = false; // nothing accepted: no setup is kept
    wide.PrintTheDoc();
    mixed.PrintTheDoc(); // pages of several sizes: portrait
    EXPECT_EQ(setUpOrientations,
              (QList<QPageLayout::Orientation>{QPageLayout::Landscape, QPageLayout::Portrait}));
    EXPECT_TRUE(app.PrinterSettings.isEmpty());
    acceptSetUp = true;
    acceptPrint = false;
    mixed.PrintTheDoc();
    ASSERT_FALSE(app.PrinterSettings.isEmpty());
    mixed.PrintTheDoc(); // a setup was accepted: the first page decides
    EXPECT_EQ(setUpOrientations.last(), QPageLayout::Landscape);
}

TEST_F(PrintWindowTest, ThePrintButtonNamesTheJobAfterTheCopyAndPrintsEveryPage) {
    wMain& window = open(writePlain(3));
    window.CCPrint->Action();
    ASSERT_EQ(jobNames.size(), 1);
    EXPECT_TRUE(jobNames[0].startsWith(QStringLiteral("PDF Print") +
                                       QFileInfo(window.TheSourceFile()).completeBaseName() +
                                       QStringLiteral("-")))
        << jobNames[0].toStdString();
    EXPECT_EQ(printedPages(), 3);
    EXPECT_TRUE(setUpOrientations.isEmpty()); // no page setup on this road
    EXPECT_TRUE(copiesLeft().isEmpty());
}

// File > Print on a printer: the job holds the range's pages when the
// print system takes it; when it refuses it, the window says so in the
// print system's words. Neither the copy nor the spool stays behind.
TEST_F(PrintWindowTest, APrintOnAPrinterIsDoneOnlyWhenThePrintSystemTookIt) {
    const testsupport::ScopedEnv printer("PRINTER"); // the user's choice stays out
    const testsupport::ScopedEnv lpdest("LPDEST");
    using Behaviour = testsupport::IppStandIn::Behaviour;
    wMain& window = open(writePlain(3));
    toPrintServer = true;
    range = {2, 3};
    for (const Behaviour behaviour : {Behaviour::Accepting, Behaviour::NotAccepting}) {
        const bool taken = behaviour == Behaviour::Accepting;
        SCOPED_TRACE(taken ? "taken" : "refused");
        app.messages.clear();
        const testsupport::IppStandIn server(behaviour);
        wMain::PrintHooks().Server = {server.Address()};
        EXPECT_TRUE(window._MenuPrint_Action());
        EXPECT_EQ(app.messages.isEmpty(), taken) << app.messages.join('\n').toStdString();
        if (!taken) {
            EXPECT_TRUE(app.messages.value(0).contains(testsupport::IppStandIn::kRefusal))
                << app.messages.value(0).toStdString();
            EXPECT_TRUE(server.Documents().empty());
        } else {
            ASSERT_EQ(server.Documents().size(), 1u);
            testsupport::WriteFile(output, server.Documents()[0]);
            EXPECT_EQ(printedPages(), 2);
        }
        EXPECT_TRUE(QDir(app.TempFolder).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST_F(PrintWindowTest, ACopyThatCannotBeWrittenIsSaidAndNothingIsPrinted) {
    wMain& window = open(writePlain(1));
    app.TempFolder = dir.filePath("missing");
    window.PrintTheDoc();
    ASSERT_EQ(app.messages.size(), 2);
    EXPECT_TRUE(app.messages[0].startsWith(QStringLiteral("Unable to save the file")))
        << app.messages[0].toStdString();
    EXPECT_EQ(app.messages[1], App::GeneralErrorText(-5000));
    EXPECT_TRUE(jobNames.isEmpty());
    app.messages.clear();
    window.CCPrint_Action();
    EXPECT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(jobNames.isEmpty());
}

} // namespace
