#pragma once

// One entry of the Window menu: it stands for one window, shows the window's
// title and brings the window forward when chosen. The entry holds its window
// by a guarded pointer, so it never keeps a closed window alive; it follows
// the window by itself: it takes every new title of the window, and it leaves
// the menu when the window is hidden by the program (closed, or a working
// window of the document list put away) or destroyed.

#include <QAction>
#include <QPointer>
#include <QWidget>

class WindowMenuItem : public QAction {
    Q_OBJECT

public:
    // An entry for `window` in `menu` (its parent); the caller places it.
    WindowMenuItem(QWidget* window, QObject* menu);

    // True exactly when `window` is the very window the entry stands for;
    // titles are never compared.
    bool IsWindow(const QWidget* window) const;
    // The user chose the entry: it alone is checked and its window comes to
    // the front. False: nothing further answers the choice.
    bool Event_Action();

    // The entry's text for the window's title: without the place of the
    // unsaved-changes mark, and an "&" shown as itself.
    static QString TitleText(const QWidget* window);

    // Takes the entry out of its menu and lets its window go; the entry is
    // deleted once control returns to the event loop.
    void Leave();

    // The window the entry stands for; null once it is gone.
    const QPointer<QWidget> mWnd;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
