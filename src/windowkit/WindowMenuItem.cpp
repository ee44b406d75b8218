#include "windowkit/WindowMenuItem.h"

#include "windowkit/GestionMenuFenetre.h"
#include "windowkit/WindowRegistry.h"

#include <QEvent>
#include <QMenu>

WindowMenuItem::WindowMenuItem(QWidget* window, QObject* menu) : QAction(menu), mWnd(window) {
    setCheckable(true);
    setText(TitleText(window));
    connect(this, &QAction::triggered, this, [this] { Event_Action(); });
    if (window) {
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, &WindowMenuItem::Leave);
    }
}

bool WindowMenuItem::IsWindow(const QWidget* window) const {
    return window != nullptr && mWnd == window;
}

bool WindowMenuItem::Event_Action() {
    GestionMenuFenetre::UnCheckWIndowMenuItem();
    setChecked(true);
    WindowRegistry::BringForward(mWnd);
    return false;
}

QString WindowMenuItem::TitleText(const QWidget* window) {
    if (!window)
        return {};
    QString title = window->windowTitle();
    title.remove(QLatin1String("[*]"));
    title.replace(QLatin1Char('&'), QLatin1String("&&"));
    return title;
}

bool WindowMenuItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mWnd) {
        if (event->type() == QEvent::WindowTitleChange)
            setText(TitleText(mWnd));
        // A window the user minimises stays visible to the program and keeps
        // its entry; one that the program hides or closes leaves the menu.
        else if (event->type() == QEvent::Hide && !mWnd->isVisible())
            Leave();
    }
    return false;
}

void WindowMenuItem::Leave() {
    if (auto* menu = qobject_cast<QMenu*>(parent()))
        menu->removeAction(this);
    if (mWnd)
        mWnd->removeEventFilter(this);
    setChecked(false);
    // Possibly inside one of its own handlers: deleted later, out of the menu
    // already.
    deleteLater();
}
