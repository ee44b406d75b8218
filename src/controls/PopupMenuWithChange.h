#pragma once

// A pop-up menu whose change notification can be switched off: Change is
// raised for a change of the selected row, by code or by the user, only while
// HandleChange is True. A change while it is False is dropped for good, so
// code can fill the menu and restore a saved selection silently.

#include <QComboBox>

class PopupMenuWithChange : public QComboBox {
    Q_OBJECT

public:
    explicit PopupMenuWithChange(QWidget* parent = nullptr);

    bool HandleChange = false;

signals:
    void Change();

private:
    void Event_Change();
};
