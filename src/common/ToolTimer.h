#pragma once

// A timer that carries the code of the deferred action its owner's handler is
// to perform when it fires (the document window's TheToolTimer: 1 gives the
// keyboard focus to the page view, 3 lets the renumbering finish page by
// page). The handler reads ActionType when the timer fires, so a code set
// before a pending firing replaces the pending action.

#include <QTimer>

class ToolTimer : public QTimer {
    Q_OBJECT

public:
    explicit ToolTimer(QObject* parent = nullptr);

    qint64 ActionType = 0;

    // Sets the code and fires once, after the period, from the event loop.
    void RunOnce(qint64 actionType);
};
