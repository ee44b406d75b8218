#pragma once

// The one open window of a class that exists at most once: made and shown on
// first use, the same window while it is open, forgotten when it is
// destroyed (closing such a window destroys it), so that the next use makes
// a new one.

#include <QPointer>

template <class Window> class SingleWindow {
public:
    // The open window, or null; never makes one.
    static Window* existing() { return slot(); }

    // The open window, or the one `make` returns, shown.
    template <class Make> static Window* instance(Make make) {
        QPointer<Window>& window = slot();
        if (!window) {
            window = make();
            window->show();
        }
        return window;
    }

private:
    static QPointer<Window>& slot() {
        static QPointer<Window> window;
        return window;
    }
};
