/*
 * Places windows over a parent, looks up combo box rows, tests which window a control lives in and
 * closes windows by key or all together. The functions share no state. WinCenter,
 * FindValueInPopMenu and CommandClose throw std::invalid_argument on a null pointer, while
 * BelongsToWindow answers false for a null control.
 */
#include "controls/General_Utilities_Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace General_Utilities {

// A 400 by 300 window over an 800 by 600 frame at (100, 200) gets left 100 + 400 - 200 = 300 and
// top 200 + 300 - 150 + 25 = 375.
QPoint CenteredPosition(const QRect& parentFrame, const QSize& windowSize) {
    // Truncation toward zero, as the placement has always been computed.
    int left = int(parentFrame.left() + parentFrame.width() * 0.5 - windowSize.width() * 0.5);
    int top = int(parentFrame.top() + parentFrame.height() * 0.5 - windowSize.height() * 0.5 + 25);
    if (top < 110) {
        top = 110;
    }
    // The limit and the replacement differ: a left of 19 becomes 40, while 20 stays 20.
    if (left < 20) {
        left = 40;
    }
    return {left, top};
}

void WinCenter(const QWidget* parent, QWidget* window) {
    if (parent == nullptr || window == nullptr) {
        throw std::invalid_argument("General_Utilities::WinCenter: no window");
    }
    window->move(CenteredPosition(parent->frameGeometry(), window->frameGeometry().size()));
}

int FindValueInPopMenu(const QComboBox* popup, const QString& text) {
    if (popup == nullptr) {
        throw std::invalid_argument("General_Utilities::FindValueInPopMenu: no pop-up");
    }
    for (int row = 0; row < popup->count(); ++row) {
        if (popup->itemText(row).compare(text, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

bool BelongsToWindow(const QObject* control, const QObject* window) {
    const auto* widget = qobject_cast<const QWidget*>(control);
    // The cast gives null for an object that is not a widget, such as a layout, so it belongs to
    // no window.
    return widget != nullptr && widget->window() == window;
}

bool CommandClose(const QString& key, Qt::KeyboardModifiers modifiers, QWidget* window) {
    if (window == nullptr) {
        throw std::invalid_argument("General_Utilities::CommandClose: no window");
    }
    // Other modifiers may be held as well, so Control+Shift+W also matches; EscapeClose, in
    // contrast, wants no modifier at all.
    if (!modifiers.testFlag(Qt::ControlModifier) ||
        key.compare(QLatin1String("w"), Qt::CaseInsensitive) != 0) {
        return false;
    }
    window->close();
    return true;
}

bool EscapeClose(const QKeyEvent* event, QWidget* window) {
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier)
        return false;
    window->close();
    return true;
}

void UT_CloseAllWindows() {
    // Works on a copy of the list, since closing a window can change the set of top-level widgets.
    // A QPointer turns null when its widget is destroyed, so a window deleted along with another
    // is passed over.
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && widget->isVisible()) {
            windows.append(widget);
        }
    }
    for (auto at = windows.crbegin(); at != windows.crend(); ++at) {
        if (!at->isNull()) {
            (*at)->close();
        }
    }
}

void Window_BackGroundColorOnWin32(QWidget* /*window*/) {}

} // namespace General_Utilities
