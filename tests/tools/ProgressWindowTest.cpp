// The window of a run of uploads over the local FTP server, which takes its
// data in slowly enough to be watched (and can hold an upload part-way until
// the test lets it go on): it follows the upload started last
// that is still running (its name, its text, its bar advancing), Cancel or
// Escape stops that upload (reported as not sent), its close box cancels
// nothing, and it closes itself once every upload of its run has ended.
//
// With MQ_SCREENSHOT set to a file name, the window is saved there while its
// bar advances (scripts/screenshot-upload).

#include "EventLoopWait.h"
#include "FtpServerFixture.h"

#include "tools/LinkSteps.h"
#include "tools/ProgressWindow.h"
#include "tools/UploadManager.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

class ProgressWindowTest : public FtpServerFixture {
protected:
    void TearDown() override {
        Forget();
        FtpServerFixture::TearDown();
    }

    // Starts the uploads of `files` as the link does; the run's window.
    QPointer<ProgressWindow> Send(const QStringList& files) {
        auto steps = std::make_unique<LinkSteps>(app);
        link = steps.get();
        LinkModule::InstallSteps(std::move(steps));
        LinkModule::FileToTransfer = files;
        LinkModule::HandOver("10");
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<ProgressWindow*>(widget))
                return window;
        }
        return nullptr;
    }
    // Whether `window` has closed and gone.
    static bool Gone(const QPointer<ProgressWindow>& window) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }
    // Ends the uploads still running and lets their windows go.
    void Forget() {
        LinkModule::ResetModuleState();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        link = nullptr;
    }

    static QByteArray Noise(int size) {
        QByteArray bytes(size, Qt::Uninitialized);
        QRandomGenerator generator(size);
        for (char& byte : bytes)
            byte = static_cast<char>(generator.bounded(256));
        return bytes;
    }

    LinkSteps* link = nullptr;
};

// The pixels of `rect` in which two pictures differ.
int Differing(const QImage& a, const QImage& b, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return count;
}

// The pixels of `rect` dark enough to be text.
int Dark(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    }
    return count;
}

} // namespace

TEST_F(ProgressWindowTest, FollowsTheLastRunningUploadAndClosesWhenAllHaveEnded) {
    // The server holds the big upload once an eighth of it has come in: its
    // progress is then past that eighth, and the sender's buffers (4 MB at
    // most on loopback) keep it well below 90 % until the server lets it go
    // on, however slowly the test gets to look.
    const int kBig = 8000000;
    const int port = StartServer("explicit", 2000000, kBig / 8);
    app.Pref_FTPAdress = QString("ftp://127.0.0.1:%1/in/").arg(port);
    const QString big = "Document No 1 - A#B.pdf";
    const QStringList files = {Local(big, Noise(kBig)), Local("a.pdf", "small")};
    QPointer<ProgressWindow> window = Send(files);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(window->windowTitle(), "Sending FTP ");
    EXPECT_EQ(window->size(), QSize(554, 118));
    EXPECT_EQ(window->TffileName()->text(), "a.pdf"); // started last
    EXPECT_EQ(window->bar()->value(), 0);
    const QImage before = window->grab().toImage();

    // The small file ends first; the window goes on with the big one.
    ASSERT_TRUE(fixtures::WaitUntil(
        [&] {
            return window && window->TffileName()->text() == big && window->bar()->value() >= 10 &&
                   window->bar()->value() < 90;
        },
        30000))
        << Log().toStdString();
    EXPECT_TRUE(window->status()->text().startsWith("Uploading "))
        << window->status()->text().toStdString();
    const QImage during = window->grab().toImage();
    if (qEnvironmentVariableIsSet("MQ_SCREENSHOT"))
        during.save(qEnvironmentVariable("MQ_SCREENSHOT"));
    // The bar's filled part has changed colour; its far end has not.
    const QRect bar = window->bar()->geometry().adjusted(3, 3, -3, -3);
    const int filled = bar.width() * window->bar()->value() / 100;
    const QRect done(bar.left(), bar.top(), filled - 4, bar.height());
    EXPECT_GT(Differing(before, during, done), done.width() * done.height() / 2);
    const QRect rest(bar.right() - 10, bar.top(), 10, bar.height());
    EXPECT_EQ(Differing(before, during, rest), 0);
    // The name is written in the name's place.
    EXPECT_GT(Dark(during, window->TffileName()->geometry()), 40);

    Release();
    ASSERT_TRUE(fixtures::WaitUntil([&] { return Gone(window); }, 60000)) << Log().toStdString();
    EXPECT_EQ(Remote(big), Noise(kBig));
    EXPECT_EQ(Remote("a.pdf"), QByteArray("small"));
    EXPECT_EQ(Log().count("Corvelle : FtpWorkThread result : 0"), 2) << Log().toStdString();
    EXPECT_TRUE(app.messages.isEmpty());
}

TEST_F(ProgressWindowTest, CancelOrEscapeStopsTheUploadShownWhichIsReportedNotSent) {
    const int port = StartServer("implicit", 200000);
    app.Pref_FTPAdress = QString("ftps://127.0.0.1:%1/in/").arg(port);
    const std::vector<std::function<void(ProgressWindow&)>> ways = {
        [](ProgressWindow& window) { QTest::mouseClick(window.PushButton1(), Qt::LeftButton); },
        [](ProgressWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); },
    };
    for (size_t way = 0; way < ways.size(); ++way) {
        SCOPED_TRACE(way);
        app.AppCommandLineResult.Clear();
        app.messages.clear();
        const QString name = QString("big %1.pdf").arg(way);
        QPointer<ProgressWindow> window = Send({Local(name, Noise(8000000))});
        ASSERT_TRUE(window);
        QSignalSpy done(&link->Uploads(), &UploadManager::allDone);
        ASSERT_TRUE(
            fixtures::WaitUntil([&] { return window && !window->status()->text().isEmpty(); }));
        ways[way](*window);
        ASSERT_TRUE(fixtures::WaitUntil([&] { return Gone(window); }, 30000))
            << Log().toStdString();
        EXPECT_EQ(done.count(), 1);
        EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread result : 42")) << Log().toStdString();
        ASSERT_EQ(app.messages.size(), 1);
        EXPECT_TRUE(app.messages[0].contains(name));
        EXPECT_LT(Remote(name).size(), 8000000);
        Forget();
    }
}

TEST_F(ProgressWindowTest, ItsCloseBoxCancelsNothing) {
    const int port = StartServer("explicit", 1000000);
    app.Pref_FTPAdress = QString("ftp://127.0.0.1:%1/in/").arg(port);
    QPointer<ProgressWindow> window = Send({Local("b.pdf", Noise(1500000))});
    ASSERT_TRUE(window);
    QSignalSpy done(&link->Uploads(), &UploadManager::allDone);
    window->close();
    EXPECT_TRUE(Gone(window));
    ASSERT_TRUE(done.wait(60000));
    EXPECT_EQ(Remote("b.pdf"), Noise(1500000));
    EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread result : 0")) << Log().toStdString();
    EXPECT_TRUE(app.messages.isEmpty());
}

TEST_F(ProgressWindowTest, NoWindowWhenNothingCouldBeSent) {
    app.Pref_FTPAdress = "ftp://127.0.0.1:9/in/";
    EXPECT_FALSE(Send({dir.filePath("gone.pdf")}));
    EXPECT_TRUE(Log().contains("Corvelle : FtpWorkThread result : 26"));
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains("gone.pdf"));
}
