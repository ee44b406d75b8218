#pragma once

// The caption part of the toolbar containers: one or two lines, each centred
// on its own, in the theme's button text colour, at fixed baselines 44 and 54.
// It paints no background and takes no mouse input; a container hands it its
// captions when it opens and the icon part reads them back.

#include <QColor>
#include <QString>
#include <QWidget>

class CanvasText : public QWidget {
    Q_OBJECT

public:
    explicit CanvasText(QWidget* parent = nullptr);

    // First line; while it is empty nothing at all is drawn.
    QString Caption;
    // Second line; drawn only under a first line.
    QString Caption2;
    // Kept for the containers; the text colour always comes from the theme.
    QColor MyColor{0x000000u};
    // Text size in pixels; 0 keeps the widget's default font size.
    int TextSize = 0;

    void paintTo(QPainter& p, QSize size) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
