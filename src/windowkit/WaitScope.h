#pragma once

// The one way a long operation shows progress: a scope that owns a new
// progress window (wWait) for the length of the operation and closes it when
// the scope ends, whether the operation returns or throws, so that no window
// is ever left blocked behind a forgotten progress sheet.
//
//     WaitScope wait;
//     wait.SetMaximum(pages);
//     wait.SetHeading(Strings::kInsertingStamps());
//     wait.ShowWithin(this);
//     for (...) { ...; wait.Step(); }
//
// Each step lets pending events through (repaints, timers, queued results)
// but no user input, and then takes the operation's pause (BatchTiming).

#include "windowkit/BatchTiming.h"

#include <QPointer>
#include <QString>

class QWidget;
class wWait;

class WaitScope {
public:
    // A hidden progress window, heading "Processing...", bar at 0 of 100.
    WaitScope();
    // Closes the window if the operation has not.
    ~WaitScope();
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

    // The window, for a method that does part of the work; null once closed.
    wWait* window() const { return window_; }

    // As a sheet of `parent`'s window, or on its own.
    void ShowWithin(QWidget* parent);
    void Show();

    void SetHeading(const QString& text);
    void SetDetail(const QString& text);
    // The bar runs from 0 to `maximum`, at least 1: a maximum of 0 would turn
    // the bar into a busy indicator that never shows completion.
    void SetMaximum(int maximum);
    void SetValue(int value);
    int Value() const;
    // For an operation without countable steps: the texts alone.
    void HideBar();

    // One step done: the bar advances by one, then Yield.
    void Step(BatchTiming::Pause pause = BatchTiming::Pause::Short);
    // Repaints the window and lets pending events other than user input
    // run, then takes the pause.
    void Yield(BatchTiming::Pause pause = BatchTiming::Pause::Short);

    // Closes the window now; the scope's end then does nothing more.
    void Close();

private:
    // Guarded: a sheet belongs to its parent window, which may go first.
    QPointer<wWait> window_;
};
