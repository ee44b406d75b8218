#include "TestIsolation.h"

#include "ProgramFixture.h"

#include "common/Prefs.h"
#include "controls/AlertModule.h"
#include "core/App.h"
#include "core/TheCommandLine.h"
#include "platform/sql/SqlDatabase.h"
#include "windowkit/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Every window that is its own top level and belongs to nobody; the shared
// menu bar and its menus outlive every test.
QList<QPointer<QWidget>> OwnWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->parentWidget() && !widget->inherits("QMenu") && !widget->inherits("QMenuBar"))
            windows << widget;
    }
    return windows;
}

// A quit asked for while no application loop ran (a test calls what a menu
// command or a restart would) stays pending, and every event loop started
// afterwards, a modal dialog's included, would end at once. Only the
// application's own loop clears it: it is run once here, for nothing, with
// its signals held back so that its end is not taken for the program's
// (the application closes on aboutToQuit).
void EndPendingQuit() {
    const QSignalBlocker quiet(QCoreApplication::instance());
    QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// The application keeps the modifiers of the last key event as the
// keyboard's state: after a test's Ctrl+Shift+Z, a later selection in a list
// would be taken as Shift-extended from no anchor and select nothing. Every
// modifier is let go.
void ReleaseModifiers() {
    if (QGuiApplication::keyboardModifiers() == Qt::NoModifier)
        return;
    QWidget target;
    QTest::keyRelease(&target, Qt::Key_Shift, Qt::NoModifier);
}

// Removes what the tests put into the data folder, never the folder itself.
void EmptyFolder(const QString& path) {
    QDir folder(path);
    for (const QFileInfo& entry : folder.entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot)) {
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            folder.remove(entry.fileName());
    }
}

// The application object as the tests found it: what its constructor
// installed, and what no test may keep.
class AppState {
public:
    AppState(App& app, const QString& dataFolder)
        : app_(app), dataFolder_(dataFolder), prefs_(app.prefs()),
          appIsLaunching_(app.AppIsLaunching), onStartupStep_(app.OnStartupStep),
          passwordPrompt_(app.PasswordPrompt), openDocumentWindow_(app.OpenDocumentWindow),
          chooseDocument_(app.ChooseDocument), keyboardModifiers_(app.KeyboardModifiers),
          makeAboutWindow_(app.MakeAboutWindow), makePreferencesWindow_(app.MakePreferencesWindow),
          showInformations_(app.ShowInformations), showStampLibrary_(app.ShowStampLibrary),
          showPicConverter_(app.ShowPicConverter), testForUpdate_(app.TestForUpdate),
          showReNumberStamps_(app.ShowReNumberStamps), date_(app.d), tabPosition_(app.TabPosition),
          bkFolder_(app.BkFolder), tempFolder_(app.TempFolder),
          printerSettings_(app.PrinterSettings), sourceFiles_(app.TheSourceFile),
          sourceFileIndex_(app.CurrentSourceFileIndice), launchingItem_(app.LaunchingItem) {
        for (QAction* item : MenuBar1::instance()->findChildren<QAction*>())
            items_.push_back(
                {item, item->text(), item->isEnabled(), item->isChecked(), item->isVisible()});
        for (QMenu* menu : MenuBar1::instance()->findChildren<QMenu*>())
            menus_.push_back({menu, menu->actions()});
    }

    void Restore() {
        app_.ZRDB.reset();
        app_.UpdaterDB.reset();
        EmptyFolder(dataFolder_);
        app_.prefs() = prefs_;
        app_.PrefsLoaded = false;
        app_.StartupFailure.reset();
        app_.AppIsLaunching = appIsLaunching_;
        app_.RestartPending = false;
        app_.ForgetClose();
        app_.ForgetRunStatus();
        app_.AppCommandLineResult.Clear();
        app_.AppCommandLine.reset();
        app_.d = date_;
        app_.TabPosition = tabPosition_;
        app_.BkFolder = bkFolder_;
        app_.TempFolder = tempFolder_;
        app_.PrinterSettings = printerSettings_;
        app_.TheSourceFile = sourceFiles_;
        app_.CurrentSourceFileIndice = sourceFileIndex_;
        app_.LaunchingItem = launchingItem_;
        app_.OnStartupStep = onStartupStep_;
        app_.PasswordPrompt = passwordPrompt_;
        app_.OpenDocumentWindow = openDocumentWindow_;
        app_.ChooseDocument = chooseDocument_;
        app_.KeyboardModifiers = keyboardModifiers_;
        app_.MakeAboutWindow = makeAboutWindow_;
        app_.MakePreferencesWindow = makePreferencesWindow_;
        app_.ShowInformations = showInformations_;
        app_.ShowStampLibrary = showStampLibrary_;
        app_.ShowPicConverter = showPicConverter_;
        app_.TestForUpdate = testForUpdate_;
        app_.ShowReNumberStamps = showReNumberStamps_;
        // The enabling passes of a test change the items in place.
        for (const Item& item : items_) {
            if (!item.action)
                continue;
            item.action->setText(item.text);
            item.action->setEnabled(item.enabled);
            item.action->setChecked(item.checked);
            item.action->setVisible(item.visible);
        }
        // A start-up run by a test adds to the menus (the help menu's
        // separator); what a menu did not hold goes again.
        for (const auto& [menu, actions] : menus_) {
            if (!menu)
                continue;
            for (QAction* action : menu->actions()) {
                if (actions.contains(action))
                    continue;
                menu->removeAction(action);
                if (action->parent() == menu)
                    delete action;
            }
        }
    }

private:
    struct Item {
        QPointer<QAction> action;
        QString text;
        bool enabled;
        bool checked;
        bool visible;
    };

    App& app_;
    const QString dataFolder_;
    const Prefs prefs_;
    const bool appIsLaunching_;
    const decltype(App::OnStartupStep) onStartupStep_;
    const decltype(App::PasswordPrompt) passwordPrompt_;
    const decltype(App::OpenDocumentWindow) openDocumentWindow_;
    const decltype(App::ChooseDocument) chooseDocument_;
    const decltype(App::KeyboardModifiers) keyboardModifiers_;
    const decltype(App::MakeAboutWindow) makeAboutWindow_;
    const decltype(App::MakePreferencesWindow) makePreferencesWindow_;
    const decltype(App::ShowInformations) showInformations_;
    const decltype(App::ShowStampLibrary) showStampLibrary_;
    const decltype(App::ShowPicConverter) showPicConverter_;
    const decltype(App::TestForUpdate) testForUpdate_;
    const decltype(App::ShowReNumberStamps) showReNumberStamps_;
    const QDateTime date_;
    const QStringList tabPosition_;
    const QString bkFolder_;
    const QString tempFolder_;
    const QString printerSettings_;
    const QStringList sourceFiles_;
    const qint64 sourceFileIndex_;
    const QString launchingItem_;
    std::vector<Item> items_;
    std::vector<std::pair<QPointer<QMenu>, QList<QAction*>>> menus_;
};

class Isolation : public ::testing::EmptyTestEventListener {
public:
    explicit Isolation(std::unique_ptr<AppState> app = nullptr) : app_(std::move(app)) {}

private:
    void OnTestStart(const ::testing::TestInfo&) override {
        before_ = OwnWindows();
        folder_ = QDir::currentPath();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        // Nobody answers for the user any more: a window that asked while
        // it went would wait for ever.
        AlertModule::SetResponder({});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget>& window : OwnWindows()) {
            if (window && !before_.contains(window))
                delete window.data();
        }
        EndPendingQuit();
        ReleaseModifiers();
        // A program run in the test (the updater) works in a folder of its
        // own, which the test then removes: later processes would start in
        // no folder at all.
        QDir::setCurrent(folder_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetProgramModules();
        if (app_)
            app_->Restore();
    }

    std::unique_ptr<AppState> app_;
    QList<QPointer<QWidget>> before_;
    QString folder_;
};

// The print system the tests see is their own, whatever printers this
// machine has: no server answers at its address (a test that prints starts
// a stand-in and names it), and none of the machine's or the user's print
// settings are read: client.conf and lpoptions (the user's default queue)
// under the system's folder and the home folder, nor PRINTER and LPDEST.
// libcups reads these folders once per thread, and Qt's print plugin at its
// first use: they are set before any test, for the program and the
// programs it starts.
void PinPrintSystem() {
    static const QTemporaryDir own;
    const QDir folder(own.path());
    for (const char* sub : {"home", "cups"})
        folder.mkpath(QString::fromLatin1(sub));
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    qputenv("CUPS_SERVERROOT", QFile::encodeName(folder.filePath(QStringLiteral("cups"))));
    qputenv("CUPS_SERVER", QFile::encodeName(folder.filePath(QStringLiteral("no-print-server"))));
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

} // namespace

void InstallTestIsolation() {
    PinPrintSystem();
    ::testing::UnitTest::GetInstance()->listeners().Append(new Isolation);
}

void InstallTestIsolation(App& app, const QString& dataFolder) {
    PinPrintSystem();
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new Isolation(std::make_unique<AppState>(app, dataFolder)));
}
