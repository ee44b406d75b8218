#pragma once

// The square-cornered button of the windows' forms. The theme gives bevel
// buttons the object font size; ordinary push buttons keep the style's font.

#include <QToolButton>

class BevelButton : public QToolButton {
    Q_OBJECT

public:
    explicit BevelButton(QWidget* parent = nullptr) : QToolButton(parent) {}
};
