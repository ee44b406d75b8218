// A window made while two document windows are shown paints as one made
// beside a single document window. Only a real X server with a window manager
// shows it (a widget's own grab paints the widget whatever the screen shows):
// the test runs itself again in a virtual display (xvfb-run) under openbox,
// where it opens the preferences with their shortcut beside one document
// window, then beside two (the second handed over as another start hands its
// documents), and grabs the window each time twice: the screen where it lies,
// and the window itself by its X id. A window left unpainted is black in both;
// one that another window covers shows that window instead.

#include "core/App.h"
#include "windows/wPalette.h"

#include "EventLoopWait.h"
#include "PdfFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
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

// The mean brightness (0 black … 1 white) of `grab`, which is kept in
// `folder` as `name`.png for a look.
double MeanOf(const QPixmap& pixmap, const QString& folder, const QString& name) {
    const QImage grab = pixmap.toImage().convertToFormat(QImage::Format_Grayscale8);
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

// "name name-id" and their means: what the screen shows where `window` lies,
// then the window's own contents as the X server holds them.
QString Means(const QWidget& window, const QString& folder, const QString& name) {
    const QRect area = window.geometry();
    QScreen& screen = *window.screen();
    const double onScreen =
        MeanOf(screen.grabWindow(0, area.x(), area.y(), area.width(), area.height()), folder, name);
    const QString byId = name + QStringLiteral("-id");
    const double own = MeanOf(screen.grabWindow(window.winId()), folder, byId);
    return QStringLiteral("%1 %2\n%3 %4").arg(name).arg(onScreen).arg(byId).arg(own);
}

// The preferences as the user opens them: their shortcut, typed in the
// document window in front.
wPalette* ShownPreferences(QWidget& front) {
    QTest::keyClick(&front, Qt::Key_Comma, Qt::ControlModifier);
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

// The document window of `path` once it is shown in front: the first opens
// as a start opens its documents, the next as a later start hands its
// documents to the running program.
QWidget* ShownDocument(App& app, const QString& path, bool first) {
    if (first)
        app.Event_OpenDocument(path);
    else
        app.ReceiveDocuments({path});
    QWidget* window = nullptr;
    fixtures::WaitUntil([&] {
        window = QApplication::activeWindow();
        return window && window->windowTitle() == QFileInfo(path).fileName();
    });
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
    app->AppIsLaunching = false; // documents open at once, as after the start
    app->InstallDocumentWindow();
    QStringList paths;
    for (const char* name : {"First.pdf", "Second.pdf"}) {
        paths << QDir(folder).filePath(QLatin1String(name));
        ASSERT_TRUE(fixtures::WritePdfFixture(paths.last(), fixtures::PdfFixtureOfPages(2)));
    }
    QList<QPointer<QWidget>> documents;
    QStringList means;
    for (const QString& path : paths) {
        documents << ShownDocument(*app, path, documents.isEmpty());
        ASSERT_FALSE(documents.last().isNull());
        QPointer<wPalette> preferences = ShownPreferences(*documents.last());
        ASSERT_FALSE(preferences.isNull());
        Settle();
        means << Means(*preferences, folder, QStringLiteral("beside%1").arg(documents.size()));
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
    ASSERT_EQ(mean.size(), 4);
    // The preferences are mostly light grey; beside two document windows they
    // look as they do beside one, neither black nor covered by a document.
    for (const QString& grab : {QStringLiteral("beside1"), QStringLiteral("beside1-id")}) {
        const QString second = QString(grab).replace('1', '2');
        EXPECT_GT(mean[grab], 0.3) << grab.toStdString();
        EXPECT_NEAR(mean[second], mean[grab], 0.05) << second.toStdString();
    }
}
