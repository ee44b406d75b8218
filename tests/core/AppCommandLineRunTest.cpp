// The command-line run inside the application object makes no window: it
// opens the document model, stamps, saves and leaves the counter after the
// numbers it printed.

#include "core/App.h"

#include "core/TheCommandLine.h"
#include "docwindow/wMain.h"
#include "model/StampyModule.h"

#include "PdfFixtures.h"
#include "SolidStampPreset.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AppCommandLineRun, StampsAndSavesWithoutMakingAWindow) {
    App* app = App::instance();
    ASSERT_NE(app, nullptr);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString in = QDir(dir.path()).filePath(QStringLiteral("in.pdf"));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::PdfFixtureOfPages(3, 300, 200)));
    StampyModule::ResetModuleState();
    const auto preset = fixtures::MakeSolidStampPreset(*app, QStringLiteral("cl"));
    app->Pref_IncrementAuto = true;
    auto options = std::make_unique<TheCommandLine>(QStringList{
        QStringLiteral("marquillo"), QStringLiteral("--t"), QStringLiteral("--d"), out});
    options->TheLaunchingCommandAnalyse();
    auto saved = std::exchange(app->AppCommandLine, std::move(options));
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

} // namespace
