/*
 * Keeps the Window menu in step with the document windows without a list of its own: the
 * operations read the entries anew from the menu's actions and find a window's entry by asking
 * each one in turn. Nothing groups the check marks, so exclusiveness comes from clearing them all
 * before one is set. While the menu bar has no Window menu, Entries is empty and the operations
 * have no effect.
 */
#include "windowkit/GestionMenuFenetre.h"

#include "windowkit/MenuBar1.h"
#include "windowkit/WindowMenuItem.h"

#include <QMenu>

namespace GestionMenuFenetre {

namespace {

QMenu* WindowMenu() {
    return MenuBar1::instance()->Menu(QStringLiteral("WindowMenu"));
}

// The entries in menu order.
QList<WindowMenuItem*> Entries() {
    QList<WindowMenuItem*> entries;
    if (QMenu* menu = WindowMenu()) {
        // Actions of any other class are passed over, so they are never unchecked or retitled from
        // here.
        for (QAction* action : menu->actions()) {
            if (auto* entry = qobject_cast<WindowMenuItem*>(action))
                entries << entry;
        }
    }
    return entries;
}

} // namespace

WindowMenuItem* EntryOf(const QWidget* window) {
    for (WindowMenuItem* entry : Entries()) {
        if (entry->IsWindow(window))
            return entry;
    }
    return nullptr;
}

void UnCheckWIndowMenuItem() {
    for (WindowMenuItem* entry : Entries())
        entry->setChecked(false);
}

void AddWindowInMenu(QWidget* window) {
    QMenu* menu = WindowMenu();
    if (!window || !menu)
        return;
    if (WindowMenuItem* entry = EntryOf(window)) {
        // A window is listed once: the entry it has is brought up to date.
        entry->setText(WindowMenuItem::TitleText(window));
        CheckWindowInMenu(window);
        return;
    }
    UnCheckWIndowMenuItem();
    auto* entry = new WindowMenuItem(window, menu);
    entry->setChecked(true);
    // addAction appends, which gives the order of adding, and does not take ownership of the
    // entry.
    menu->addAction(entry);
}

void CheckWindowInMenu(QWidget* window) {
    UnCheckWIndowMenuItem();
    if (WindowMenuItem* entry = EntryOf(window))
        entry->setChecked(true);
}

void UpdateWindowInMenu(QWidget* window) {
    if (WindowMenuItem* entry = EntryOf(window))
        entry->setText(WindowMenuItem::TitleText(window));
}

void DeleteWindowInMenu(QWidget* window) {
    if (WindowMenuItem* entry = EntryOf(window))
        entry->Leave();
}

} // namespace GestionMenuFenetre
