#include "tools/LinkSteps.h"

#include "common/ProgramState.h"
#include "tools/LinkCommand.h"
#include "tools/ProgressWindow.h"
#include "tools/UploadManager.h"
#include "tools/wSelectDoc.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QProgressDialog>

QStringList LinkSteps::SelectDoc(QWidget* button, QWidget* window, const QStringList& names) {
    wSelectDoc chooser(window);
    chooser.Fill(names);
    if (window && button) {
        // Below the button that started the run, within its window.
        const QPoint origin = window->frameGeometry().topLeft();
        chooser.move(origin.x() + 250, origin.y() + button->y() - button->height() + 80);
    }
    if (ShowChooser)
        ShowChooser(chooser);
    else
        chooser.exec();
    return chooser.Btn == 1 ? chooser.TickedNames() : QStringList();
}

void LinkSteps::CmdSend(const QStringList& files) {
    QProgressDialog progress;
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setRange(0, 0);
    progress.setMinimumDuration(0);
    LinkCommand::Send(state_, files, [&progress](QProcess& process, const QString& file) {
        progress.setLabelText(QFileInfo(file).fileName());
        progress.show();
        // Cancel stops this command; the next file's still runs.
        QObject::connect(&progress, &QProgressDialog::canceled, &process, &QProcess::kill);
    });
}

LinkSteps::LinkSteps(ProgramState& state)
    : state_(state), uploads_(std::make_unique<UploadManager>(state)) {}

LinkSteps::~LinkSteps() = default;

void LinkSteps::SendFtpNew(const QStringList& files) {
    const QList<int> run = uploads_->Send(files);
    if (run.isEmpty())
        return;
    // Its own window, centred over the window that ran the link; the caller
    // goes on while the uploads run.
    auto* window = new ProgressWindow(*uploads_, run);
    if (const QWidget* over = QApplication::activeWindow())
        window->move(over->frameGeometry().center() - window->rect().center());
    window->show();
}
