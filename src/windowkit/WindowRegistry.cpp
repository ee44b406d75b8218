/*
 * Keeps a front-to-back list of windows from the events that pass through one application-wide
 * filter. A show or an activation moves a window to the head; a hide leaves the list as it is. The
 * lookups go through Windows, which drops dead entries and leaves out hidden windows, and take the
 * first match in that order. The signal windowsChanged is sent after the list is updated, so a
 * listener that asks for the front window gets the new one.
 */
#include "windowkit/WindowRegistry.h"

#include <QApplication>
#include <QEvent>

#include <cstring>

namespace {

// The classes of the windows of document kind.
const char* const kDocumentKinds[] = {"wMain",       "wTheDocList",   "wStamps",
                                      "wRoundStamp", "wPicConverter", "WUpdate2"};

} // namespace

WindowRegistry& WindowRegistry::instance() {
    // The registry lives as long as the application object, its parent.
    static QPointer<WindowRegistry> registry;
    // Empty on the first call, and again once an application object has taken the registry with
    // it; an application made later then gets a registry of its own.
    if (!registry)
        registry = new WindowRegistry(QCoreApplication::instance());
    return *registry;
}

WindowRegistry::WindowRegistry(QObject* parent) : QObject(parent) {
    // The windows already shown when the registry starts: the active one in
    // front, the others in no known order behind it.
    QWidget* active = QApplication::activeWindow();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != active && widget->isVisible() && IsListed(widget))
            order_.append(widget);
    }
    // Added after the loop so that it lands in front; the loop passed it over, which keeps it from
    // being listed twice.
    if (active && IsListed(active))
        order_.prepend(active);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

// isWindow() alone is not enough: menus and tool tips are top-level widgets too and would
// otherwise become the front window each time they open.
bool WindowRegistry::IsListed(const QWidget* widget) {
    if (!widget || !widget->isWindow())
        return false;
    switch (widget->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        return true;
    }
}

bool WindowRegistry::eventFilter(QObject* watched, QEvent* event) {
    // Every event of the application passes here: the type is tested first,
    // and only the few that move a window are looked at further.
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::WindowActivate && type != QEvent::Hide)
        return false;
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (!IsListed(widget))
        return false;
    // Hiding moves nothing, but listeners are still told, since the set of visible windows has
    // changed.
    if (type != QEvent::Hide)
        moveToFront(widget);
    emit windowsChanged();
    return false;
}

void WindowRegistry::moveToFront(QWidget* window) {
    // The old entry goes before the new one is added, which keeps each window listed once: with A,
    // B, C in the list, activating C gives C, A, B.
    order_.removeIf(
        [window](const QPointer<QWidget>& listed) { return listed.isNull() || listed == window; });
    order_.prepend(window);
}

QList<QWidget*> WindowRegistry::Windows() const {
    order_.removeIf([](const QPointer<QWidget>& listed) { return listed.isNull(); });
    // A snapshot: later changes to order_ do not disturb a caller's loop, but these plain pointers
    // are not cleared when a window is destroyed.
    QList<QWidget*> visible;
    for (const QPointer<QWidget>& window : std::as_const(order_)) {
        if (window->isVisible())
            visible.append(window);
    }
    return visible;
}

QWidget* WindowRegistry::Head() const {
    const QList<QWidget*> windows = Windows();
    return windows.isEmpty() ? nullptr : windows.first();
}

QWidget* WindowRegistry::FrontMostDocumentWindow() const {
    for (QWidget* window : Windows()) {
        if (IsDocumentKind(window))
            return window;
    }
    return nullptr;
}

QWidget* WindowRegistry::FrontMost(const char* className) const {
    for (QWidget* window : Windows()) {
        if (IsDocumentKind(window) && IsA(window, className))
            return window;
    }
    return nullptr;
}

QWidget* WindowRegistry::FirstOf(const char* className) const {
    for (QWidget* window : Windows()) {
        if (IsA(window, className))
            return window;
    }
    return nullptr;
}

bool WindowRegistry::IsDocumentKind(const QObject* window) {
    if (!window)
        return false;
    for (const char* kind : kDocumentKinds) {
        if (IsA(window, kind))
            return true;
    }
    return false;
}

bool WindowRegistry::IsA(const QObject* object, const char* className) {
    // Walks from the object's own class up to its bases, so a derived window matches its base's
    // name; a null object skips the loop and matches nothing.
    for (const QMetaObject* meta = object ? object->metaObject() : nullptr; meta;
         meta = meta->superClass()) {
        const char* name = meta->className();
        // Finds the last colon: "ns::wMain" is compared as "wMain", and a name without a colon is
        // compared whole.
        const char* scope = std::strrchr(name, ':');
        if (std::strcmp(scope ? scope + 1 : name, className) == 0)
            return true;
    }
    return false;
}

void WindowRegistry::BringForward(QWidget* window) {
    if (!window)
        return;
    // A minimised window still counts as visible, so show() alone would leave it minimised.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}
