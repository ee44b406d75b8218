/*
 * Stores the chosen row before raising Action, so a handler can read MenuValue or call MyRefresh
 * at once. The value is the action's position in the menu, so the order of the AddRow calls
 * decides which form a row selects.
 */
#include "stampeditor/DateTimeButton.h"

#include "model/StampDateTime.h"

#include <QMenu>

DateTimeButton::DateTimeButton(QWidget* parent) : BevelButton(parent), menu_(new QMenu(this)) {
    setMenu(menu_);
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::NoFocus);
    connect(menu_, &QMenu::triggered, this, [this](QAction* action) {
        mMenuValue = int(menu_->actions().indexOf(action));
        emit Action();
    });
}

void DateTimeButton::AddRow(const QString& text) {
    menu_->addAction(text);
}

void DateTimeButton::MyRefresh(const QDateTime& d) {
    if (mMenuValue == 0 || mMenuValue == 1)
        setText(StampDateTime::Time(d, mMenuValue));
    update();
}
