#include "updater/UpdaterApp.h"

#include "common/UpdateServer.h"
#include "controls/AlertModule.h"
#include "platform/FileLock.h"
#include "platform/PrivateFolder.h"
#include "platform/sql/SqlDatabase.h"
#include "updater/UpdateInstaller.h"
#include "updater/wUpdater.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>

#include <cstdio>

namespace updater {

App::App() = default;
App::~App() = default;

void App::Quit(ExitCode code) {
    if (QuitCode)
        return; // the first end counts; nothing runs after it
    QuitCode = code;
    if (OnQuit)
        OnQuit(code);
    else
        QCoreApplication::exit(static_cast<int>(code));
}

void App::Event_Open() {
    UpdateInstaller::EnterPrivateWorkingFolder();
    switch (Updater_DB::UpdaterOpenDatabase(UpdaterDB)) {
    case Updater_DB::OpenResult::Missing:
        Quit(ExitCode::Done);
        return;
    case Updater_DB::OpenResult::Failed:
        wUpdater::MsgBox(Updater_DB::UpdaterDatabaseErrorText(*UpdaterDB));
        Quit(ExitCode::DatabaseError);
        return;
    case Updater_DB::OpenResult::Opened:
        break;
    }
    // Only the user's own file is trusted to say what to install.
    if (!platform::OwnedByUser(Updater_DB::UpdaterDBPath())) {
        wUpdater::MsgBox(Updater_DB::kUpdaterDatabaseError());
        Quit(ExitCode::DatabaseError);
        return;
    }
    QString error;
    MyTask = Updater_DB::UpdaterReadTask(*UpdaterDB, &error);
    if (!error.isEmpty()) {
        wUpdater::MsgBox(error);
        Quit(ExitCode::DatabaseError);
        return;
    }
    if (!MyTask) {
        Quit(ExitCode::Done);
        return;
    }
    // A job the program could not have written (no row id, a bad text, no
    // clean path) ends at once, rather than leaving a process without a
    // window.
    if (const QString problem = UpdateInstaller::TaskProblem(*MyTask); !problem.isEmpty()) {
        std::fprintf(stderr, "Corvelle Updater : %s\n", problem.toLocal8Bit().constData());
        wUpdater::MsgBox(Updater_DB::kTaskIncorrect());
        Quit(ExitCode::BadTask);
        return;
    }
    // A second updater would remove the staging folder of the first and
    // empty its downloads: it ends at once, changing nothing.
    if (!TakeUpdaterLock()) {
        std::fprintf(stderr, "Corvelle Updater : %s\n",
                     wUpdater::kAnotherUpdater().toLocal8Bit().constData());
        wUpdater::MsgBox(wUpdater::kAnotherUpdater());
        Quit(ExitCode::AnotherUpdater);
        return;
    }
    wUpdater* window = new wUpdater(*this);
    window->show();
    window->Event_Open();
}

QString App::UpdaterLockPath() {
    return QDir(UpdateServer::CacheFolder()).filePath(QStringLiteral("updater.lock"));
}

bool App::TakeUpdaterLock() {
    if (QString why; !platform::MakeCheckedPrivateFolder(UpdateServer::CacheFolder(), &why)) {
        // No lock can be made where the updater works: let the run fail
        // where it needs that folder, as it always has.
        std::fprintf(stderr, "Corvelle Updater : %s\n", why.toLocal8Bit().constData());
        return true;
    }
    updaterLock_ = std::make_unique<platform::FileLock>();
    return updaterLock_->Lock(UpdaterLockPath(), platform::FileLock::Mode::Exclusive, 0);
}

namespace {

// Whether the user's first language among French and English is French.
bool IsFrench(const QLocale& locale) {
    for (const QString& language : locale.uiLanguages()) {
        if (language.startsWith(QLatin1String("fr")))
            return true;
        if (language.startsWith(QLatin1String("en")))
            return false;
    }
    return false;
}

} // namespace

MainMenuBar::MainMenuBar(QWidget* parent, const QLocale& locale)
    : QMenuBar(parent), french_(IsFrench(locale)) {
    Untitled0();
    Untitled1();
}

void MainMenuBar::Untitled0() {
    QMenu* file = addMenu(french_ ? QStringLiteral("&Fichier") : QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit = file->addAction(french_ ? QStringLiteral("Quitter") : QStringLiteral("Quit"));
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, this, &MainMenuBar::QuitChosen);
}

void MainMenuBar::Untitled1() {
    QMenu* edit = addMenu(french_ ? QStringLiteral("Edition") : QStringLiteral("Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    const struct {
        const char* name;
        const char* french;
        const char* english;
        const char* shortcut;
        const char* command; // the focused text control's own command
    } items[] = {{"EditUndo", "Annuler", "Undo", "Ctrl+Z", "undo"},
                 {"EditSeparator1", "-", "-", "", ""},
                 {"EditCut", "Couper", "Cut", "Ctrl+X", "cut"},
                 {"EditCopy", "&Copier", "&Copy", "Ctrl+C", "copy"},
                 {"EditPaste", "Coller", "Paste", "Ctrl+V", "paste"},
                 {"EditClear", "Effacer", "Clear", "", "clear"},
                 {"EditSeparator2", "-", "-", "", ""},
                 {"EditSelectAll", "Tout Sélectionner", "Select All", "Ctrl+A", "selectAll"}};
    for (const auto& item : items) {
        const char* caption = french_ ? item.french : item.english;
        QAction* action = qstrcmp(caption, "-") == 0 ? edit->addSeparator()
                                                     : edit->addAction(QString::fromUtf8(caption));
        action->setObjectName(QLatin1String(item.name));
        if (*item.shortcut)
            action->setShortcut(QKeySequence(QLatin1String(item.shortcut)));
        if (*item.command)
            connect(action, &QAction::triggered, this, [command = item.command] {
                if (QWidget* focused = QApplication::focusWidget())
                    QMetaObject::invokeMethod(focused, command);
            });
    }
}

} // namespace updater
