/*
 * Builds the updater's window and holds what its stages share: the report channels, the failure
 * record, the pause and the ways to quit. The constructor lays out fixed controls and starts the
 * one-second timer; Event_Open() then hands control to Run(). Whether a quit cleans up, and
 * whether closing the window counts as a quit, depends on lockTimer_ being active, so that timer
 * must run only while the window waits for Marquillo.
 */
#include "updater/wUpdater.h"

#include "common/L10n.h"
#include "common/PictureResources.h"
#include "controls/AlertModule.h"
#include "storage/Updater_DB.h"
#include "updater/DownloadThread.h"
#include "updater/UpdateInstaller.h"
#include "updater/UpdaterApp.h"
#include "updater/WinShellInstaller.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTextEdit>
#include <QThread>

#include <cstdio>

namespace updater {

namespace {

// The icon canvas: draws the task's icon with a one-point margin.
class IconCanvas : public QWidget {
public:
    IconCanvas(const QImage& icon, QWidget* parent) : QWidget(parent), icon_(icon) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (icon_.isNull())
            return;
        QPainter painter(this);
        // The icon is stretched to fit whatever its proportions: an 80 by 80 canvas gives it 78 by
        // 78.
        painter.drawImage(QRect(1, 1, width() - 2, height() - 2), icon_);
    }

private:
    QImage icon_;
};

} // namespace

wUpdater::wUpdater(App& app, QWidget* parent) : QMainWindow(parent), app_(app) {
    setObjectName(QStringLiteral("wUpdater"));
    // An accepted close only hides the window, so its timers and the pointers to it stay valid.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(Updater_DB::kDownloadingUpdate());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    resize(600, 362);
    setMinimumSize(64, 64);
    // Needs the size set above: at 600 by 362 the rectangle's centre is (299, 180), so a free area
    // of 1920 by 1080 at the origin, centred on (959, 539), puts the window at (660, 359).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A value that is not a number reads as 0, which Pause() takes as no pause; unset keeps the
    // default of one second.
    if (qEnvironmentVariableIsSet("MARQUILLO_UPDATER_DELAY"))
        MyDelay = qEnvironmentVariableIntValue("MARQUILLO_UPDATER_DELAY");
    auto* menu = new MainMenuBar(this);
    setMenuBar(menu);
    connect(menu, &MainMenuBar::QuitChosen, this, &wUpdater::QuitChosen);
    _CreateControls0();
}

// Defined here, where DownloadThread and UpdateInstaller are complete types, as the unique_ptr
// members need to delete them.
wUpdater::~wUpdater() = default;

QString wUpdater::kWaitingForMarquillo() {
    return L10n::Text("wUpdater", "kWaitingForMarquillo", "Waiting for Marquillo to quit...");
}

QString wUpdater::kMarquilloStillRunning() {
    return L10n::Text("wUpdater", "kMarquilloStillRunning",
                      "The update was not installed: Marquillo is still running. Quit Marquillo, "
                      "then try again.");
}

QString wUpdater::kAnotherUpdater() {
    return L10n::Text("wUpdater", "kAnotherUpdater",
                      "Another update of Marquillo is already running. This one ends and changes "
                      "nothing.");
}

QString wUpdater::kAlreadyInstalled() {
    return L10n::Text("wUpdater", "kAlreadyInstalled", "Version %1 is already installed.");
}

void wUpdater::QuitChosen() {
    // Quitting before the task is marked done is no success: the task stays
    // pending and the status says so. Nothing of the sequence runs after it;
    // a quit during the wait for Marquillo takes the staged tree and the
    // download with it, as nothing was changed yet.
    timer1_->stop();
    if (lockTimer_->isActive()) {
        lockTimer_->stop();
        if (Installer)
            Installer->RemoveStaging();
        // An empty path would make QDir mean the current folder, and the removal would empty that
        // instead.
        if (!WorkingDirectory.isEmpty())
            QDir(WorkingDirectory).removeRecursively();
    }
    app_.Quit(taskDone_ ? ExitCode::Done : ExitCode::UserQuit);
}

void wUpdater::_CreateControls0() {
    auto* central = new QWidget(this);
    setCentralWidget(central);
    progressBar2_ = new QProgressBar(central);
    progressBar2_->setObjectName(QStringLiteral("ProgressBar2"));
    progressBar2_->setGeometry(149, 45, 431, 20);
    // Equal bounds make Qt show a busy indicator instead of a percentage.
    progressBar2_->setRange(0, 0);
    progressBar2_->hide();
    stMessage_ = new QLabel(central);
    stMessage_->setObjectName(QStringLiteral("STMessage"));
    stMessage_->setGeometry(149, 24, 431, 20);
    tfResult_ = new QTextEdit(central);
    tfResult_->setObjectName(QStringLiteral("TfResult"));
    tfResult_->setGeometry(20, 126, 560, 216);
    tfResult_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    tfResult_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tfResult_->setAcceptRichText(false);
    progressBar1_ = new QProgressBar(central);
    progressBar1_->setObjectName(QStringLiteral("ProgressBar1"));
    progressBar1_->setGeometry(149, 55, 431, 20);
    progressBar1_->setRange(0, 100);
    progressBar1_->setValue(0);
    // Without a task the image is null and the canvas stays blank.
    const QImage icon = app_.MyTask ? app_.MyTask->MyIcon : QImage();
    cIncon_ = new IconCanvas(icon, central);
    cIncon_->setObjectName(QStringLiteral("cIncon"));
    cIncon_->setGeometry(20, 14, 80, 80);
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(1000);
    connect(timer1_, &QTimer::timeout, this, &wUpdater::Timer1_Action);
    timer1_->start();
    // Created but not started, so QuitChosen() and closeEvent() can test isActive() without a null
    // check.
    lockTimer_ = new QTimer(this);
    lockTimer_->setObjectName(QStringLiteral("LockTimer"));
    lockTimer_->setInterval(250);
    connect(lockTimer_, &QTimer::timeout, this, &wUpdater::LockTimer_Action);
}

// Static, so that App can report a failure before any window exists.
void wUpdater::MsgBox(const QString& text) {
    AlertModule::Alert(AlertModule::NoIcon, text, QString(), QStringLiteral("OK"), QString(),
                       QString());
}

void wUpdater::LogResult(const QString& text) {
    const QString line = QStringLiteral("Corvelle Updater : ") + text;
    // Set as plain text, so markup in a tool's output is shown literally; the whole content is
    // replaced on each call.
    tfResult_->setPlainText(tfResult_->toPlainText() + line + QLatin1Char('\n'));
    tfResult_->update();
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

void wUpdater::SystemLogResult(const QString& text) {
    std::fprintf(stderr, "%s\n",
                 (QStringLiteral("Corvelle Updater : ") + text).toLocal8Bit().constData());
}

void wUpdater::STMessageUpdate(const QString& text) {
    stMessage_->setText(text);
    // This only queues a repaint: a blocking step begun right after leaves the old text on screen
    // until the event loop runs again.
    stMessage_->update();
}

void wUpdater::Event_Open() {
    Run();
}

void wUpdater::Pause() const {
    // Blocks the calling thread for whole seconds. The test also keeps a negative delay from
    // becoming a huge unsigned one.
    if (MyDelay > 0)
        QThread::sleep(static_cast<unsigned long>(MyDelay));
}

void wUpdater::Fail(ExitCode code) {
    // Counts downwards, so two failures leave -2, while FailureCode keeps the first: Download
    // followed by Extract still ends as Download (4).
    --UpdaterErrCode;
    if (FailureCode == ExitCode::Done)
        FailureCode = code;
}

void wUpdater::closeEvent(QCloseEvent* event) {
    // The window has no close button; the sequence ends the program itself,
    // except while it waits for Marquillo to quit, where closing the window
    // is the user's Quit.
    if (lockTimer_->isActive())
        QuitChosen();
    // QuitChosen() has set QuitCode through App::Quit() by now, so the same close event is
    // accepted; without a code the window stays open.
    if (!app_.QuitCode)
        event->ignore();
}

void wUpdater::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QImage backdrop = Pictures::BigGradientBK3();
    // The picture is stretched to the window's current size; a null one leaves the plain
    // background.
    if (!backdrop.isNull())
        painter.drawImage(rect(), backdrop);
    QMainWindow::paintEvent(event);
}

} // namespace updater
