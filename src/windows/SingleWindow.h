#pragma once

// The one open window of a class that exists at most once: made and shown on
// first use, the same window while it is open, forgotten when it is
// destroyed (closing such a window destroys it), so that the next use makes
// a new one.
//
// A window that is going away is no longer the open one, although it still
// exists until the event loop deletes it: one that was closed (close hides
// it, then deletes it later), or whose deletion was asked for. What a caller
// writes into it would never be seen, so the helper lets it go and makes a
// new window in its place.

#include <QObject>
#include <QPointer>
#include <QWidget>

template <class Window> class SingleWindow {
public:
    // The open window, or null; never makes one.
    static Window* existing() {
        QPointer<Window>& window = slot();
        if (window && GoingAway(window)) {
            // Hidden without a close, it would stay as a second window.
            if (!DeletionProbe::Asked(window))
                window->deleteLater();
            window = nullptr;
        }
        return window;
    }

    // The open window, or the one `make` returns, shown.
    template <class Make> static Window* instance(Make make) {
        QPointer<Window>& window = slot();
        if (!existing()) {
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

    // Whether the window was closed or its deletion was asked for. A window
    // of this kind is shown when it is made and hidden only by its close.
    static bool GoingAway(QWidget* window) {
        return window->isHidden() || DeletionProbe::Asked(window);
    }

    // Qt marks an object whose deletion was posted, and says so nowhere else.
    struct DeletionProbe : QObject {
        static bool Asked(const QObject* object) {
            return (object->*(&DeletionProbe::d_ptr))->deleteLaterCalled;
        }
    };
};
