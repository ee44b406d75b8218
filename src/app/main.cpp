// The program entry of Marquillo: builds the application object and runs its
// event loop.

#include "core/App.h"
#include "platform/QuitSignals.h"

int main(int argc, char** argv) {
    App app(argc, argv);
    platform::QuitOnTerminationSignals();
    return app.exec();
}
