#include "updater/UpdaterApp.h"

#include "controls/AlertModule.h"
#include "platform/PrivateFolder.h"
#include "platform/sql/SqlDatabase.h"
#include "updater/UpdateInstaller.h"
#include "updater/wUpdater.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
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
    wUpdater* window = new wUpdater(*this);
    window->show();
    window->Event_Open();
}

MainMenuBar::MainMenuBar(QWidget* parent) : QMenuBar(parent) {
    Untitled0();
    Untitled1();
}

void MainMenuBar::Untitled0() {
    QMenu* file = addMenu(QStringLiteral("&Fichier"));
    file->setObjectName(QStringLiteral("FileMenu"));
    QAction* quit = file->addAction(QStringLiteral("Quitter"));
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, this, &MainMenuBar::QuitChosen);
}

void MainMenuBar::Untitled1() {
    QMenu* edit = addMenu(QStringLiteral("Edition"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    const struct {
        const char* name;
        const char* caption;
        const char* shortcut;
        const char* command; // the focused text control's own command
    } items[] = {{"EditUndo", "Annuler", "Ctrl+Z", "undo"},
                 {"EditSeparator1", "-", "", ""},
                 {"EditCut", "Couper", "Ctrl+X", "cut"},
                 {"EditCopy", "&Copier", "Ctrl+C", "copy"},
                 {"EditPaste", "Coller", "Ctrl+V", "paste"},
                 {"EditClear", "Effacer", "", "clear"},
                 {"EditSeparator2", "-", "", ""},
                 {"EditSelectAll", "Tout Sélectionner", "Ctrl+A", "selectAll"}};
    for (const auto& item : items) {
        QAction* action = qstrcmp(item.caption, "-") == 0
                              ? edit->addSeparator()
                              : edit->addAction(QString::fromUtf8(item.caption));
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
