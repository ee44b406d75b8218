#include "core/App.h"

#include <QDebug>

App::App(int& argc, char** argv) : QApplication(argc, argv) {
    setApplicationName(QStringLiteral("Marquillo"));
    setApplicationVersion(QStringLiteral(MQ_VERSION));
    setOrganizationName(QStringLiteral("Corvelle"));
    InstallCurrentApp(this);
}

App::~App() {
    InstallCurrentApp(nullptr);
}

App* App::instance() {
    return qobject_cast<App*>(QCoreApplication::instance());
}

bool App::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        Event_UnhandledException(&error);
    } catch (...) {
        Event_UnhandledException(nullptr);
    }
    return false;
}

bool App::Event_UnhandledException(const std::exception* error) {
    qCritical().noquote() << "Corvelle : unhandled exception:"
                          << (error ? QString::fromUtf8(error->what())
                                    : QStringLiteral("unknown error"));
    return true;
}
