// A window made while two document windows are shown paints as one made
// beside a single document window. Only a real X server with a window manager
// shows it (a widget's own grab paints the widget whatever the screen shows):
// the test runs itself again in a virtual display (xvfb-run) under openbox,
// where it opens the preferences beside one document window, then beside two,
// and grabs the screen where the window lies each time.

#include "core/App.h"
#include "windows/wPalette.h"

#include "EventLoopWait.h"
#include "PdfFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// Set, in the run inside the virtual display, to the folder of its answers.
constexpr char kGrabFolder[] = "MQ_NEW_WINDOW_GRABS";

// The mean brightness (0 black … 1 white) of what the screen shows where
// `window` lies; the grab is kept in `folder` as `name`.png for a look.
double ScreenMean(const QWidget& window, const QString& folder, const QString& name) {
    const QRect area = window.geometry();
    const QImage grab = window.screen()
                            ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                            .toImage()
                            .convertToFormat(QImage::Format_Grayscale8);
    grab.save(QDir(folder).filePath(name + QStringLiteral(".png")));
    double sum = 0;
    for (int y = 0; y < grab.height(); ++y) {
        const uchar* line = grab.constScanLine(y);
        for (int x = 0; x < grab.width(); ++x)
            sum += line[x];
    }
    const double pixels = double(grab.width()) * grab.height();
    return pixels > 0 ? sum / pixels / 255.0 : 0.0;
}

wPalette* ShownPreferences(App& app) {
    app.MakePreferencesWindow();
    wPalette* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* palette = qobject_cast<wPalette*>(widget); palette && palette->isVisible())
            shown = palette;
    }
    return shown && QTest::qWaitForWindowExposed(shown) ? shown : nullptr;
}

// Lets the window manager map and the program paint what was just shown.
void Settle() {
    QTest::qWait(1500);
}

QWidget* ShownDocument(App& app, const QString& path) {
    QWidget* window = app.OpenDocumentWindow(DocumentToOpen{path, QString(), false, 0});
    if (window && QTest::qWaitForWindowExposed(window))
        Settle();
    return window;
}

} // namespace

// The part that runs inside the virtual display; skipped anywhere else.
TEST(NewWindowPaint, GrabsInsideTheVirtualDisplay) {
    const QString folder = qEnvironmentVariable(kGrabFolder);
    if (folder.isEmpty())
        GTEST_SKIP() << "run by NewWindowPaint.AWindowMadeBesideTwoDocumentWindowsPaints";
    App* app = App::instance();
    ASSERT_NE(app, nullptr);
    app->InstallDocumentWindow();
    QStringList paths;
    for (const char* name : {"First.pdf", "Second.pdf"}) {
        paths << QDir(folder).filePath(QLatin1String(name));
        ASSERT_TRUE(fixtures::WritePdfFixture(paths.last(), fixtures::PdfFixtureOfPages(2)));
    }
    QList<QPointer<QWidget>> documents;
    QStringList means;
    for (const QString& path : paths) {
        documents << ShownDocument(*app, path);
        ASSERT_FALSE(documents.last().isNull());
        QPointer<wPalette> preferences = ShownPreferences(*app);
        ASSERT_FALSE(preferences.isNull());
        Settle();
        const QString name = QStringLiteral("beside%1").arg(documents.size());
        means << name + ' ' + QString::number(ScreenMean(*preferences, folder, name));
        preferences->close();
        ASSERT_TRUE(fixtures::WaitUntil([&] { return preferences.isNull(); }));
    }
    QFile answers(QDir(folder).filePath(QStringLiteral("means.txt")));
    ASSERT_TRUE(answers.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream(&answers) << means.join('\n') << '\n';
    for (const QPointer<QWidget>& document : documents) {
        if (document) {
            document->setWindowModified(false);
            document->close();
        }
    }
}

TEST(NewWindowPaint, AWindowMadeBesideTwoDocumentWindowsPaints) {
    if (!qEnvironmentVariableIsEmpty(kGrabFolder))
        GTEST_SKIP() << "already inside the virtual display";
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (xvfbRun.isEmpty() || openbox.isEmpty())
        GTEST_SKIP() << "xvfb-run or openbox is missing (scripts/setup installs them)";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kGrabFolder), folder.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The X libraries leave memory behind at exit, and the keyboard library
    // reads its strings by their length rather than their end: neither is
    // the program's.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) +
                   QStringLiteral(":detect_leaks=0:strict_string_checks=0"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // openbox is given a moment to take the display before the windows come.
    run.start(xvfbRun,
              {QStringLiteral("-a"), QStringLiteral("-s"),
               QStringLiteral("-screen 0 1280x1024x24 -nolisten tcp"), QStringLiteral("sh"),
               QStringLiteral("-c"),
               QStringLiteral("\"$0\" >/dev/null 2>&1 & sleep 1; exec \"$@\""), openbox,
               QCoreApplication::applicationFilePath(),
               QStringLiteral("--gtest_filter=NewWindowPaint.GrabsInsideTheVirtualDisplay")});
    ASSERT_TRUE(run.waitForFinished(180000));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString();
    QFile answers(QDir(folder.path()).filePath(QStringLiteral("means.txt")));
    ASSERT_TRUE(answers.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, double> mean;
    for (const QString& line : QString::fromUtf8(answers.readAll()).split('\n', Qt::SkipEmptyParts))
        mean[line.section(' ', 0, 0)] = line.section(' ', 1, 1).toDouble();
    ASSERT_EQ(mean.size(), 2);
    // The preferences are mostly light grey; a window left unpainted is black.
    EXPECT_GT(mean["beside1"], 0.3);
    EXPECT_GT(mean["beside2"], 0.3);
    EXPECT_NEAR(mean["beside2"], mean["beside1"], 0.05);
}
