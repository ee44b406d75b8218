#pragma once

// The application's one menu bar: File, Edit, Window, View, Tools and Help.
// Menus and items are found by name (their objectName), and every window's
// menu bar shows these same menus and actions, so a change to an item
// (caption, enabled, checked, visible) shows in every window at once.
//
// On Linux a menu bar belongs to one window; the single MenuBar1 object holds
// the shared menus and actions, and AttachTo gives a window its own bar over
// them. Shortcuts use Ctrl where the original used Command.
//
// Items are tied to commands by their names only. Choosing an item runs, in
// this order, the first that answers it: the focused text field (Cut, Copy,
// Paste, Clear, Select All), the table of the front document window, the
// application's table. Before every use of the menus (a menu opening, a
// shortcut about to be taken) and after every command, and whenever a window
// comes to the front, goes or is shown, the items are brought up to date in
// three layers: the automatic state (an item is enabled exactly while
// something answers it), then the application's enabling step, then the
// front document window's own.
//
// Bodies by concern:
//   MenuBar1.cpp           the menus and their items, the shortcut text
//   MenuBar1_Commands.cpp  choosing an item: text field, window, application
//   MenuBar1_Enabling.cpp  the enabling pass and what starts it

#include <QMenuBar>

class MenuHandlers;
class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

class MenuBar1 : public QMenuBar {
    Q_OBJECT

public:
    // The single instance; the first call builds it.
    static MenuBar1* instance();
    // The caption of the File menu's Quit item (the application's kFileQuit).
    static QString kFileQuit(const QString& language = {});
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

    // ---- Commands (MenuBar1_Commands.cpp) ----
    // The application's handler table, bound once at start-up.
    MenuHandlers& ApplicationHandlers() const { return *application_; }
    // Runs what the item stands for, when it is enabled once the items are
    // up to date; then brings the items up to date again.
    void Choose(const QString& name);
    // The focused text field when it can do the editing item `name` now
    // (EditCut, EditCopy, EditPaste, EditClear, EditSelectAll); nullptr
    // otherwise.
    static QWidget* TextFieldFor(const QString& name);

    // ---- Enabling (MenuBar1_Enabling.cpp) ----
    // The automatic state of the item: whether something answers it now
    // (the focused text field, the front document window, the application).
    bool Answered(const QString& name) const;
    // The enabling pass: the automatic state of every command item, then the
    // application's enabling step, then the front document window's.
    void EnableMenuItems();

protected:
    // Brings the items up to date before a key press that is one of their
    // shortcuts is matched, so that a shortcut never runs a disabled command.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuBar1();
    // One builder per menu, File to Help.
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void Untitled5();
    // Every command item's choice goes to Choose; every menu's opening and
    // every change of the windows start the enabling pass.
    void ConnectCommands();
    bool IsShortcutOfAnItem(const QKeyEvent& key) const;
    bool AnsweredWith(const QString& name, const MenuHandlers* window) const;

    MenuHandlers* application_ = nullptr;
    // The named command items (no menu, no separator, no Window menu entry).
    QList<QAction*> commands_;
    bool enabling_ = false;
};
