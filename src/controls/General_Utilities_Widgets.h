#pragma once

// The window helpers of General_Utilities: window placement, pop-up lookup,
// the controls of a window, the close shortcut and closing every window.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QKeyEvent;

class QComboBox;
class QWidget;

namespace General_Utilities {

// --- Windows ----------------------------------------------------------------

// Where WinCenter puts a window of the given size over a parent with the given
// frame: centred horizontally, 25 points below the parent's centre, never
// above 110; a left edge below 20 becomes 40.
QPoint CenteredPosition(const QRect& parentFrame, const QSize& windowSize);

// Moves the window to CenteredPosition over the parent.
void WinCenter(const QWidget* parent, QWidget* window);

// Index of the first row of the pop-up whose text equals the text, ignoring
// letter case; -1 when none.
int FindValueInPopMenu(const QComboBox* popup, const QString& text);

// True when the control lives in this very window (not in another top-level
// window nested under it).
bool BelongsToWindow(const QObject* control, const QObject* window);

// Every control of the given class that lives in the window, in tree order.
template <class Control> QList<Control*> ContainerControls(const QObject* window) {
    QList<Control*> found;
    for (Control* control : window->findChildren<Control*>()) {
        if (BelongsToWindow(control, window)) {
            found.append(control);
        }
    }
    return found;
}

// Closes the window when the key is "w" (either case) typed with the Control
// key (the close shortcut). True when it closed the window.
bool CommandClose(const QString& key, Qt::KeyboardModifiers modifiers, QWidget* window);

// Closes every open top-level window, the last one first. A window already
// closed by closing another is skipped.
void UT_CloseAllWindows();

// Closes the window on the Escape key typed alone, as a dialog's Cancel
// does: for the tool windows that have no Cancel button. Only a key that the
// focused control left alone reaches the window, so an edit that Escape
// cancels is cancelled, not the window closed. True when it closed it.
bool EscapeClose(const QKeyEvent* event, QWidget* window);

// Kept for the windows that call it: a window needs no background fix here.
void Window_BackGroundColorOnWin32(QWidget* window);

} // namespace General_Utilities
