// The About window: its texts and layout, the link to the web site (opened
// through the desktop hook, never as anything but the program's own web
// address), and the ways it closes: a press on its surface, a loss of
// activation once it was active, never a deactivation before that.

#include "EventLoopWait.h"

#include "common/PictureResources.h"
#include "controls/ControlHooks.h"
#include "controls/stStaticURL.h"
#include "windows/wAbout.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class wAboutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ControlHooks::OpenUrl() = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
    }
    void TearDown() override { ControlHooks::RestoreDefaults(); }

    // Shows the window modally; `act` runs once it is up. True when the
    // modal show ended by itself (within the time).
    static bool RunModal(wAbout& about, std::function<void()> act) {
        bool ended = false;
        QTimer::singleShot(0, &about, [&about, act] {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
            act();
            // Whatever `act` left, the show ends here at the latest.
            QTimer::singleShot(2000, &about, [&about] { about.done(99); });
        });
        ended = about.exec() != 99;
        return ended;
    }

    QStringList opened;
};

} // namespace

TEST_F(wAboutTest, ShowsTheProductItsDescriptionAndTheRunningVersion) {
    struct Case {
        const char* version;
        const char* label;
    };
    for (const Case& c :
         {Case{"2.1.2", "Version 2.1.2  64 bits"}, Case{"2.1", "Version 2.1  64 bits"}}) {
        wAbout about(QString::fromLatin1(c.version));
        EXPECT_EQ(about.StaticText4->text(), QLatin1String(c.label));
    }
    wAbout about(QStringLiteral("2.1.2"));
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Marquillo"));
    EXPECT_EQ(about.size(), QSize(390, 400));
    EXPECT_TRUE(about.isModal());
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.StaticText1->text(), QStringLiteral("Marquillo"));
    EXPECT_TRUE(about.StaticText1->font().bold());
    EXPECT_EQ(about.Label1->text(), QStringLiteral("Your digital stamp\n"));
    EXPECT_EQ(about.StHomePage->text(), QStringLiteral("www.corvelle.com"));
    EXPECT_EQ(about.StHomePage->URL, QStringLiteral("https://www.corvelle.com/"));
    EXPECT_TRUE(stStaticURL::CheckedAddress(about.StHomePage->URL).isValid());
    EXPECT_EQ(about.PictAbout->geometry(), QRect(131, 88, 128, 128));
    EXPECT_EQ(about.StHomePage->geometry(), QRect(65, 335, 260, 13));
    EXPECT_EQ(about.StaticText4->geometry(), QRect(65, 228, 260, 20));
}

TEST_F(wAboutTest, TheLogoFillsItsCanvasExactly) {
    wAbout about(QStringLiteral("2.1.2"));
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    const QImage grab = about.PictAbout->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(grab.size(), QSize(128, 128) * about.PictAbout->devicePixelRatio());
    // Where the logo is opaque, the canvas shows the logo's own pixel.
    const QImage logo =
        Pictures::Marquillo128().scaled(grab.size()).convertToFormat(QImage::Format_ARGB32);
    int compared = 0;
    for (int y = 0; y < logo.height(); y += 7) {
        for (int x = 0; x < logo.width(); x += 7) {
            if (qAlpha(logo.pixel(x, y)) != 255)
                continue;
            ++compared;
            EXPECT_EQ(grab.pixel(x, y) & 0xFFFFFF, logo.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        }
    }
    EXPECT_GT(compared, 50);
    const QByteArray target = qgetenv("MQ_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(about.grab().save(QString::fromLocal8Bit(target)));
    }
}

TEST_F(wAboutTest, APressOnTheWindowClosesItAndAPressOnTheLinkOpensTheSite) {
    wAbout about(QStringLiteral("2.1.2"));
    EXPECT_TRUE(RunModal(about, [&about] {
        QTest::mouseClick(about.StHomePage, Qt::LeftButton, {}, QPoint(130, 6));
        EXPECT_TRUE(about.isVisible()) << "the link takes its own press";
        QTest::mousePress(&about, Qt::LeftButton, {}, QPoint(20, 380));
    }));
    EXPECT_EQ(opened, QStringList({QStringLiteral("https://www.corvelle.com/")}));

    // A press on a label or on the logo is the window's too.
    wAbout again(QStringLiteral("2.1.2"));
    EXPECT_TRUE(RunModal(again, [&again] {
        QTest::mousePress(again.PictAbout, Qt::LeftButton, {}, QPoint(60, 60));
    }));
}

TEST_F(wAboutTest, ALossOfActivationClosesItOnlyOnceItWasActive) {
    wAbout about(QStringLiteral("2.1.2"));
    QWidget other;
    EXPECT_TRUE(RunModal(about, [&] {
        // Not yet active: a deactivation while it is being shown is ignored.
        QEvent change(QEvent::ActivationChange);
        QCoreApplication::sendEvent(&about, &change);
        EXPECT_TRUE(about.isVisible());
        about.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
        EXPECT_TRUE(about.isVisible());
        other.show();
        other.activateWindow();
    }));
}
