#pragma once

// The application's one menu bar: File, Edit, Window, View, Tools and Help.
// Menus and items are found by name (their objectName), and every window's
// menu bar shows these same menus and actions, so a change to an item
// (caption, enabled, checked, visible) shows in every window at once.
//
// On Linux a menu bar belongs to one window; the single MenuBar1 object holds
// the shared menus and actions, and AttachTo gives a window its own bar over
// them. Shortcuts use Ctrl where the original used Command.

#include <QMenuBar>

class QAction;
class QMenu;
class QWidget;

class MenuBar1 : public QMenuBar {
    Q_OBJECT

public:
    // The single instance; the first call builds it.
    static MenuBar1* instance();
    // Drops the instance (at the end of the program, and in tests).
    static void destroy();

    // The menu or item of that name anywhere in the bar; nullptr when none.
    QAction* Item(const QString& name) const;
    QMenu* Menu(const QString& name) const;

    // Gives a window a menu bar that shows the shared menus; the bar belongs
    // to the window.
    QMenuBar* AttachTo(QWidget* window) const;

    // "Cmd+Shift+Z" → Ctrl+Shift+Z; a modifier named twice counts once.
    static QKeySequence ShortcutFromText(const QString& text);

private:
    MenuBar1();
    // One builder per menu, File to Help.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
};
