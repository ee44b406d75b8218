#pragma once

// A rounded button of three side-by-side segments, the icon part of the zoom
// control (CC3Button): a picture on the left segment, "100%" in the middle, a
// picture on the right, divider lines at x = 34 and x = 68. Releasing the mouse
// inside raises ActionMenu with the segment under the release: 1, 2 or 3, or
// 0 on a divider line. While held, the pressed segment (chosen by the press)
// is highlighted as long as the pointer is over the control.

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class Canvas3Button : public QWidget {
    Q_OBJECT

public:
    explicit Canvas3Button(QWidget* parent = nullptr);

    // The segment at x in control coordinates: 1 for x <= 33, 2 for 35..67,
    // 3 for x >= 69, 0 on the divider columns 34 and 68.
    static int SegmentAt(int x);

    // Picture of segment 1.
    QImage Icon;
    // Allows the pop-up menu at a press from x = 45 on.
    bool HasMenu = false;
    // Handed over by the container; not drawn.
    QString IconCaption;
    QColor BkColor{0x000000u};
    // x of the press in progress; 0 when none is.
    int LastX = 0;
    // The enclosing container, used to place the pop-up on screen.
    QPointer<QWidget> MyContainer;
    // Picture of segment 3.
    QImage Icon1;
    // The segment of the last release inside the control.
    int ClickIn = 0;

    // Pops up the optional menu; the chosen entry's text or an empty string.
    QString ShowMenu();

    bool highlighted() const { return mHighlight; }
    bool down() const { return mDown; }

    void paintTo(QPainter& p, QSize size) const;
    // The idle look; the body in the painter's current brush.
    void DrawButtons(QPainter& p, QSize size) const;

signals:
    void ActionMenu(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void drawHundred(QPainter& p) const;
    void paintHighlight(QPainter& p, QSize size) const;
    void endPress();

    bool mHighlight = false;
    bool mDown = false;
};
