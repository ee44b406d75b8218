/*
 * Passes progress calls on to a window held by a guarded pointer, so they do nothing once that
 * window is closed or destroyed with its parent. A working loop calls Step, which raises the bar
 * and then goes through Yield: repaint, pending events, timed pause.
 */
#include "windowkit/WaitScope.h"

#include "windowkit/wWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <algorithm>
#include <memory>

WaitScope::WaitScope() : window_(new wWait) {}

WaitScope::~WaitScope() {
    Close();
}

void WaitScope::Close() {
    if (!window_)
        return;
    // Owned here until now, whether or not a parent window holds it.
    std::unique_ptr<wWait> window(window_.data());
    // Cleared before the window closes, so a call that arrives during the closing finds no window.
    window_.clear();
    window->Close();
}

void WaitScope::ShowWithin(QWidget* parent) {
    if (window_)
        window_->ShowWithin(parent);
}

void WaitScope::Show() {
    if (window_)
        window_->Show();
}

void WaitScope::SetHeading(const QString& text) {
    if (window_)
        window_->LProcess()->setText(text);
}

void WaitScope::SetDetail(const QString& text) {
    if (window_)
        window_->LExplain()->setText(text);
}

void WaitScope::SetMaximum(int maximum) {
    if (window_)
        window_->ProgressBar1()->setMaximum(std::max(1, maximum));
}

void WaitScope::SetValue(int value) {
    if (window_)
        window_->ProgressBar1()->setValue(value);
}

int WaitScope::Value() const {
    return window_ ? window_->ProgressBar1()->value() : 0;
}

void WaitScope::HideBar() {
    if (window_)
        window_->ProgressBar1()->setVisible(false);
}

void WaitScope::Step(BatchTiming::Pause pause) {
    // QProgressBar ignores a value above its maximum, so surplus steps leave a full bar full.
    SetValue(Value() + 1);
    Yield(pause);
}

void WaitScope::Yield(BatchTiming::Pause pause) {
    // repaint() draws at once, so the new value shows even when the pause is zero.
    if (window_ && window_->isVisible())
        window_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const auto length = BatchTiming::Length(pause);
    if (length.count() <= 0)
        return;
    // The pause keeps the loop turning (repaints, timers) but lets no click or
    // key reach a window while the operation is half done.
    QEventLoop pauseLoop;
    // Set before the loop starts, because exec() blocks until this timer quits it.
    QTimer::singleShot(length, &pauseLoop, &QEventLoop::quit);
    pauseLoop.exec(QEventLoop::ExcludeUserInputEvents);
}
