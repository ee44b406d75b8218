// The program entry of Marquillo: builds the application object and runs it.
// Everything else (start-up, the command line, the quit) is the application
// object's work.

#include "core/App.h"
#include "platform/QuitSignals.h"

int main(int argc, char** argv) {
    // Before any other thread starts (Qt's, the libraries' pools): each one
    // inherits the blocked quit signals, and only the thread that writes
    // handles them.
    platform::BlockQuitSignals();
    App app(argc, argv);
    platform::QuitOnTerminationSignals(app.SilentRun() ? platform::OnQuitSignal::EndAtOnce
                                                       : platform::OnQuitSignal::QuitEventLoop);
    return app.Run();
}
