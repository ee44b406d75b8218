#pragma once

// A window's content area: its controls, over the theme's backdrop, which
// the window owns and keeps for as long as the area lives.

#include "controls/ThemedWindow.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>

class BackdropContent : public QWidget {
public:
    BackdropContent(QWidget* parent, const QImage& backdrop)
        : QWidget(parent), backdrop_(backdrop) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        ThemedWindow::DrawBackdrop(p, rect(), backdrop_, palette().color(QPalette::Window));
    }

private:
    const QImage& backdrop_;
};
