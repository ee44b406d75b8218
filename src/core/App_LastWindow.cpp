// The end of an interface start with its last window. On Linux a program
// without a window cannot be reached (no menu bar stays on the screen): once
// the last window has closed, the program quits as File > Quit does, every
// window's own close handling included. It waits while something is still
// under way: a question or any other work that delivers events inside
// another event (a modal dialog, a run showing its progress), or an update
// check that has still to hand over its result; it looks again once that is
// over. A command-line run never passes here: it ends when its work is done.

#include "core/App.h"

#include "docwindow/wMain.h"
#include "update/ZRUpdateModule.h"
#include "windowkit/WindowRegistry.h"

#include <QTimer>

#include <memory>

namespace {

// How soon a program without a window looks again while something is under
// way.
constexpr int kLookAgainMs = 250;

} // namespace

void App::EndWithLastWindow() {
    endsWithLastWindow_ = true;
    connect(&WindowRegistry::instance(), &WindowRegistry::windowsChanged, this,
            [this] { ArmLastWindowCheck(); });
#ifndef NDEBUG
    // A switch of debug builds for the process tests: the first document
    // window shown is closed as File > Close (Ctrl+W) closes it.
    if (qEnvironmentVariableIsSet("MARQUILLO_TEST_CLOSE_SHOWN_DOCUMENT")) {
        auto closed = std::make_shared<bool>(false);
        connect(&WindowRegistry::instance(), &WindowRegistry::windowsChanged, this, [this, closed] {
            if (*closed || !qobject_cast<wMain*>(WindowRegistry::instance().Head()))
                return;
            *closed = true;
            QTimer::singleShot(0, this, [this] { _MenuClose_Action(); });
        });
    }
#endif
}

void App::ArmLastWindowCheck(int delayMs) {
    if (!endsWithLastWindow_ || lastWindowCheckArmed_)
        return;
    lastWindowCheckArmed_ = true;
    QTimer::singleShot(delayMs, this, &App::QuitWithLastWindow);
}

bool App::WaitsBeforeTheEnd() const {
    // The check's own timer is the one event delivered from the main loop.
    return notifyDepth_ > 1 || activeModalWidget() || ZRUpdateModule::CheckUnderWay();
}

void App::QuitWithLastWindow() {
    lastWindowCheckArmed_ = false;
    if (closed_ || RestartPending || !WindowRegistry::instance().Windows().isEmpty())
        return;
    if (WaitsBeforeTheEnd()) {
        ArmLastWindowCheck(kLookAgainMs);
        return;
    }
    SystemLog(QStringLiteral("Corvelle : the last window closed"));
    _MenuQuit_Action();
}
