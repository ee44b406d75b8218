#pragma once

// An empty strip that some windows keep in their layout: it paints nothing,
// so whatever lies behind it shows through, and offers nothing to its owner.

#include <QWidget>

class BetaCanvas : public QWidget {
    Q_OBJECT

public:
    explicit BetaCanvas(QWidget* parent = nullptr) : QWidget(parent) {
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override {}
};
