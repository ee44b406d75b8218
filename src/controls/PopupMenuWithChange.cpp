/*
 * Forwards the combo box's index changes as Change, testing HandleChange at each one.
 */
#include "controls/PopupMenuWithChange.h"

PopupMenuWithChange::PopupMenuWithChange(QWidget* parent) : QComboBox(parent) {
    connect(this, &QComboBox::currentIndexChanged, this, &PopupMenuWithChange::Event_Change);
}

void PopupMenuWithChange::Event_Change() {
    if (HandleChange)
        emit Change();
}
