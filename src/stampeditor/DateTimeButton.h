#pragma once

// A button with a drop-down menu of time forms ("Short", "Long") whose
// caption shows a given moment in the form chosen last. The menu value is the
// row chosen, -1 before any.

#include "controls/BevelButton.h"

#include <QDateTime>

class QMenu;

class DateTimeButton : public BevelButton {
    Q_OBJECT

public:
    explicit DateTimeButton(QWidget* parent = nullptr);

    // Appends a row to the menu.
    void AddRow(const QString& text);
    int MenuValue() const { return mMenuValue; }
    // Sets the menu value as a choice by code: no signal.
    void SetMenuValue(int row) { mMenuValue = row; }
    // The caption: the time of `d` in the form of the menu value (0 short,
    // 1 long with seconds); any other value leaves it.
    virtual void MyRefresh(const QDateTime& d);

signals:
    // The user chose a row; the menu value is already that row.
    void Action();

protected:
    QMenu* menu_ = nullptr;
    int mMenuValue = -1;
};
