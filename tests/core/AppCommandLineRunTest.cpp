// The command-line run inside the application object makes no window: it
// opens the document model, stamps, saves and leaves the counter after the
// numbers it printed.

#include "ViewerText.h"
#include "core/App.h"

#include "core/TheCommandLine.h"
#include "docwindow/wMain.h"
#include "model/StampyModule.h"

#include "../platform/PdfRawFixtures.h"
#include "../platform/PdfShownPagesFixtures.h"
#include "CorpusFiles.h"
#include "PdfFixtures.h"
#include "RecordingSink.h"
#include "SolidStampPreset.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfShownPages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A fresh preset library whose current preset stamps a solid picture,
// counting on from 5.
std::shared_ptr<Stampy> StampingPreset(App& app) {
    StampyModule::ResetModuleState();
    const auto preset = fixtures::MakeSolidStampPreset(app, QStringLiteral("cl"));
    app.Pref_IncrementAuto = true;
    return preset;
}

// The options of `marquillo … --t --d out`: every page stamped, saved to `out`.
std::unique_ptr<TheCommandLine> StampEveryPageInto(const QString& out) {
    auto options = std::make_unique<TheCommandLine>(QStringList{
        QStringLiteral("marquillo"), QStringLiteral("--t"), QStringLiteral("--d"), out});
    options->TheLaunchingCommandAnalyse();
    return options;
}

TEST(AppCommandLineRun, StampsAndSavesWithoutMakingAWindow) {
    App* app = App::instance();
    ASSERT_NE(app, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = QDir(dir.path()).filePath(QStringLiteral("in.pdf"));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(3, 300, 200)));
    const auto preset = StampingPreset(*app);
    auto saved = std::exchange(app->AppCommandLine, StampEveryPageInto(out));
    const int windows = wMain::Made();
    const qsizetype topLevel = QApplication::topLevelWidgets().size();

    EXPECT_EQ(app->mOpenADoc(in, true, QString(), false), ExitCode::Success);

    EXPECT_EQ(wMain::Made(), windows);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), topLevel);
    EXPECT_EQ(fixtures::PdfPagesXObjectNumbers(out).size(), 3u);
    for (const auto& page : fixtures::PdfPagesXObjectNumbers(out))
        EXPECT_FALSE(page.empty());
    EXPECT_EQ(preset->Counter, 8); // 5, 6 and 7 printed
    app->AppCommandLine = std::move(saved);
    StampyModule::ResetModuleState();
}

// Page trees other readers read past their damage, or to any depth, give a
// number to every page they show, and to no other; a page whose content draws a picture its
// resources lack is saved, named, and the run does not end as a success.
TEST(AppCommandLineRun, EveryPageOtherReadersShowGetsANumberAndNoOtherPage) {
    App* app = App::instance();
    ASSERT_NE(app, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    pdftest::RawPdf kids;
    kids.add("<< /Type /Catalog /Pages 2 0 R >>");
    kids.add("<< /Type /Pages /Kids [3 0 R 42 /Foo (str) null 4 0 R] /Count 2 >>");
    kids.add(pdftest::RawPdf::Page(2, "/Contents 5 0 R"));
    kids.add(pdftest::RawPdf::Page(2, "/Contents 5 0 R"));
    kids.add(pdftest::RawPdf::StreamObject({}, "0 0 1 rg 0 0 100 200 re f"));
    pdftest::RawPdf lacking;
    lacking.add("<< /Type /Catalog /Pages 2 0 R >>");
    lacking.add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    lacking.add(pdftest::RawPdf::Page(2, "/Contents 4 0 R"));
    lacking.add(pdftest::RawPdf::StreamObject({}, "q 100 0 0 100 0 0 cm /IMG1 Do Q"));
    const QString fixture = corpus::Fixture(QStringLiteral("free-xref-pages.pdf"));
    if (!QFileInfo(fixture).dir().exists())
        GTEST_SKIP() << "no fixtures beside the corpus (MARQUILLO_CORPUS)";
    ASSERT_TRUE(QFile::exists(fixture)) << fixture.toStdString();
    const struct {
        const char* name;
        QString in;
        ExitCode status;
        std::vector<QString> texts; // per page, empty when not read
        QString message;            // shown to the user, if any
    } cases[] = {
        {"values in /Kids", QDir(dir.path()).filePath("kids.pdf"), ExitCode::Success, {{}, {}}, {}},
        {"entries marked free",
         fixture,
         ExitCode::Success,
         {"Rot 0 page 1", "Rot 90 page 2", "Rot 180 page 3", "Rot 270 page 4", "Rot -90 page 5",
          "Rot 450 page 6"},
         {}},
        {"a picture the resources lack",
         QDir(dir.path()).filePath("lacking.pdf"),
         ExitCode::ContentLost,
         {{}},
         "The content of page 1 could not be read whole; the page was saved with what could be "
         "read, and its stamps."},
        {"a page 70 nodes deep that shows no text",
         corpus::Fixture(QStringLiteral("deep-tree-page-without-text.pdf")),
         ExitCode::Success,
         {"Page A", {}, "Page C"},
         {}},
        {"a root typed as a page that lists itself",
         corpus::Fixture(QStringLiteral("root-page-lists-itself.pdf")),
         ExitCode::Success,
         {"Page 1 of 2 Line 1 of Page 1 of 2 Line 2 of Page 1 of 2",
          "Page 2 of 2 Line 1 of Page 2 of 2 Line 2 of Page 2 of 2"},
         {}},
    };
    ASSERT_TRUE(pdftest::WriteBytes(cases[0].in, kids.bytes()));
    ASSERT_TRUE(pdftest::WriteBytes(cases[2].in, lacking.bytes()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
        QFile::remove(out);
        const auto preset = StampingPreset(*app);
        auto saved = std::exchange(app->AppCommandLine, StampEveryPageInto(out));
        RecordingSink sink;
        MessageSink* previous = &app->messages();
        app->SetMessageSink(&sink);

        EXPECT_EQ(app->mOpenADoc(c.in, true, QString(), false), c.status);

        app->SetMessageSink(previous);
        EXPECT_EQ(sink.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});

        const auto pages = fixtures::PdfPagesXObjectNumbers(out);
        ASSERT_EQ(pages.size(), c.texts.size());
        for (const auto& page : pages)
            EXPECT_FALSE(page.empty()); // its stamp
        // One number a page, 5 on: none for what is no page.
        EXPECT_EQ(preset->Counter, 5 + static_cast<int>(c.texts.size()));
        for (size_t i = 0; i < c.texts.size(); ++i) {
            if (!c.texts[i].isEmpty()) {
                EXPECT_EQ(fixtures::ViewerText(out, static_cast<int>(i) + 1).simplified(),
                          c.texts[i])
                    << i;
            }
        }
        app->AppCommandLine = std::move(saved);
        StampyModule::ResetModuleState();
    }
}

// Whether a process of the machine runs with `argument` on its command line.
bool ProcessRunsWith(const QString& argument) {
    QDirIterator processes(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (processes.hasNext()) {
        QFile cmdline(processes.next() + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly) &&
            cmdline.readAll().split('\0').contains(argument.toUtf8()))
            return true;
    }
    return false;
}

// The second reader of a file that needed repair crashes, or hangs past its
// deadline (a stand-in plays poppler doing so): the run saves the pages read,
// says that they could not be checked and does not end as a success; no
// reader is left running.
TEST(AppCommandLineRun, ASecondReaderThatCrashesOrHangsLeavesThePagesUnchecked) {
    App* app = App::instance();
    ASSERT_NE(app, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = QDir(dir.path()).filePath(QStringLiteral("repaired.pdf"));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(pdftest::WriteBytes(in, pdftest::PageReadAsAnotherBody()));
    // A time no other process sleeps.
    const QString hang = QStringLiteral("86399.%1").arg(QCoreApplication::applicationPid());
    const struct {
        const char* name;
        QStringList arguments; // of /bin/sh
    } cases[] = {
        {"crashes", {QStringLiteral("-c"), QStringLiteral("kill -SEGV $$")}},
        {"hangs", {QStringLiteral("-c"), QStringLiteral("exec sleep ") + hang}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(out);
        const auto preset = StampingPreset(*app);
        auto saved = std::exchange(app->AppCommandLine, StampEveryPageInto(out));
        RecordingSink sink;
        MessageSink* previous = &app->messages();
        app->SetMessageSink(&sink);
        platform::PdfSetPageReaderStandInForTests(platform::PdfPageReaderStandIn{
            QStringLiteral("/bin/sh"), c.arguments, std::chrono::milliseconds(3000)});

        EXPECT_EQ(app->mOpenADoc(in, true, QString(), false), ExitCode::ContentLost);

        platform::PdfSetPageReaderStandInForTests(std::nullopt);
        app->SetMessageSink(previous);
        EXPECT_TRUE(sink.messages.join(QLatin1Char('\n'))
                        .contains(QStringLiteral("pages could not be checked")))
            << sink.messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(fixtures::PdfPagesXObjectNumbers(out).size(), 2u);
        EXPECT_FALSE(ProcessRunsWith(hang));
        app->AppCommandLine = std::move(saved);
        StampyModule::ResetModuleState();
    }
}

} // namespace
