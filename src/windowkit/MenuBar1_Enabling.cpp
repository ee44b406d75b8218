// The enabling pass and the moments that start it. The pass runs before
// each use of the menus: when a menu opens, and when a key press that is an
// item's shortcut is about to be matched (the shortcut override comes first,
// so the shortcut sees the states of that moment and a disabled command never
// runs). It also runs after every command and whenever a window is shown,
// hidden or comes to the front, so that the states stay true in between.

#include "windowkit/MenuBar1.h"

#include "common/ScopedValue.h"
#include "windowkit/MenuHandlers.h"
#include "windowkit/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

void MenuBar1::ConnectCommands() {
    for (QAction* menu : actions()) {
        if (QMenu* shown = menu->menu()) {
            connect(shown, &QMenu::aboutToShow, this, &MenuBar1::EnableMenuItems);
            for (QAction* item : shown->actions()) {
                if (item->isSeparator() || item->menu() || item->objectName().isEmpty())
                    continue;
                commands_ << item;
                const QString name = item->objectName();
                connect(item, &QAction::triggered, this, [this, name] { Choose(name); });
            }
        }
    }
    connect(&WindowRegistry::instance(), &WindowRegistry::windowsChanged, this,
            &MenuBar1::EnableMenuItems);
    qApp->installEventFilter(this);
}

namespace {

const MenuHandlers* FrontWindowHandlers() {
    return MenuHandlers::Of(WindowRegistry::instance().FrontMostDocumentWindow());
}

} // namespace

bool MenuBar1::Answered(const QString& name) const {
    return AnsweredWith(name, FrontWindowHandlers());
}

bool MenuBar1::AnsweredWith(const QString& name, const MenuHandlers* window) const {
    return TextFieldFor(name) != nullptr || (window && window->Answers(name)) ||
           application_->Answers(name);
}

void MenuBar1::EnableMenuItems() {
    if (enabling_)
        return; // a step of the pass that starts it again changes nothing
    const ScopedValue<bool> running(enabling_, true);
    const MenuHandlers* window = FrontWindowHandlers();
    for (QAction* item : std::as_const(commands_))
        item->setEnabled(AnsweredWith(item->objectName(), window));
    if (application_->EnableMenuItems)
        application_->EnableMenuItems();
    if (window && window->EnableMenuItems)
        window->EnableMenuItems();
}

bool MenuBar1::IsShortcutOfAnItem(const QKeyEvent& key) const {
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key.key())));
    for (const QAction* item : commands_) {
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed)
            return true;
    }
    return false;
}

bool MenuBar1::eventFilter(QObject* /*watched*/, QEvent* event) {
    // Watches the whole application (it is never shown, so it has no menu
    // navigation of its own to look after); never takes an event.
    if (event->type() == QEvent::ShortcutOverride &&
        IsShortcutOfAnItem(*static_cast<QKeyEvent*>(event)))
        EnableMenuItems();
    return false;
}
