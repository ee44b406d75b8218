#pragma once

// The application object. It owns the program-wide state (preferences, the
// database connection, the command-line run) and routes every exception that
// escapes an event handler to one place, so that the program keeps running.

#include "core/AppPrefs.h"

#include <QApplication>

#include <exception>

class App : public QApplication, public AppPrefs {
    Q_OBJECT

public:
    App(int& argc, char** argv);
    ~App() override;

    // Delivers an event; an exception that escapes the receiver's handler is
    // handed to Event_UnhandledException instead of ending the program.
    bool notify(QObject* receiver, QEvent* event) override;

    // The one handler for exceptions that escaped an event handler. Returns
    // true when the error was handled and the program goes on.
    bool Event_UnhandledException(const std::exception* error);

    // The running application object, or nullptr outside the program.
    static App* instance();
};
