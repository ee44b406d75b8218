#pragma once

// A page button of the preferences window: a picture above a one-line white
// caption (in a smaller font when it would be wider than the button), with a normal look (nothing
// behind) and a highlighted look (a dark fill). A press highlights it at once; a release inside
// raises Pressed, and the owner of a group keeps exactly one highlighted through SetStateNormal. A
// press released outside raises nothing and restores the look the button had
// before the press, so a group never shows two highlighted buttons.

#include <QImage>
#include <QString>
#include <QWidget>

class CustomToggleButton : public QWidget {
    Q_OBJECT

public:
    explicit CustomToggleButton(QWidget* parent = nullptr);

    // Kept for the owner; no drawing or event reads it.
    int State = 0;
    QString Caption;
    // Drawn at (10, 2).
    QImage Icon;

    // True gives the normal look, False the highlighted look.
    void SetStateNormal(bool normal);
    bool highlighted() const { return mHighlight; }

    void paintTo(QPainter& p, QSize size) const;

signals:
    void Pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool mHighlight = false;
    bool mDown = false;
    bool mHighlightBeforePress = false;
};
