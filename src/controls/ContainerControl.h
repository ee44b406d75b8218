#pragma once

// A control made of parts that a window embeds as one control (the toolbar
// button containers). The theme restyles such a control as a whole and does
// not look at the parts inside it.

#include <QWidget>

class ContainerControl : public QWidget {
    Q_OBJECT

public:
    explicit ContainerControl(QWidget* parent = nullptr) : QWidget(parent) {}
};
