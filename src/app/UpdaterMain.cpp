// The program entry of marquillo-updater: runs the pending update of the task
// database and ends with its exit status (0: installed, or nothing to do).
// With MARQUILLO_NONINTERACTIVE set, every dialog is written to stderr and
// answered with its action button.

#include "controls/AlertModule.h"
#include "updater/UpdaterApp.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Marquillo Updater"));
    application.setApplicationVersion(QStringLiteral("1.0.0"));
    application.setQuitOnLastWindowClosed(false);
    if (qEnvironmentVariableIsSet("MARQUILLO_NONINTERACTIVE")) {
        AlertModule::SetResponder([](int, const QString& message, const QString&) {
            std::fprintf(stderr, "Corvelle Updater : dialog: %s\n",
                         message.toLocal8Bit().constData());
            return AlertModule::kActionButton;
        });
    }
    updater::App app;
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    return application.exec();
}
