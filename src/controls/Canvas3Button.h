#pragma once

// A rounded button of three side-by-side segments, the icon part of the zoom
// control (CC3Button): a picture on the left segment, "100%" in the middle, a
// picture on the right, divider lines at x = 34 and x = 68. Releasing the mouse
// inside raises ActionMenu with the segment under the release: 1, 2 or 3, or
// 0 on a divider line. While held, the pressed segment (chosen by the press)
// is highlighted as long as the pointer is over the control.

#include "controls/ToolbarIconPart.h"

#include <QImage>
#include <QString>

class Canvas3Button : public ToolbarIconPart {
    Q_OBJECT

public:
    explicit Canvas3Button(QWidget* parent = nullptr);

    // The segment at x in control coordinates: 1 for x <= 33, 2 for 35..67,
    // 3 for x >= 69, 0 on the divider columns 34 and 68.
    static int SegmentAt(int x);

    // Icon is the picture of segment 1; IconCaption is not drawn; LastX is 0
    // when no press is in progress. HasMenu allows a pop-up of five fixed
    // entries whose choice has no effect.

    // Picture of segment 3.
    QImage Icon1;
    // The segment of the last release inside the control.
    int ClickIn = 0;

    // Pops up the optional menu; the chosen entry's text or an empty string.
    QString ShowMenu();

    void paintTo(QPainter& p, QSize size) const;
    // The idle look; the body in the painter's current brush.
    void DrawButtons(QPainter& p, QSize size) const;

signals:
    void ActionMenu(int segment);

protected:
    void paintEvent(QPaintEvent* event) override;
    void menuPress() override;
    void released(QPoint pos) override;
    void endPress() override;

private:
    void drawHundred(QPainter& p) const;
    void paintHighlight(QPainter& p, QSize size) const;
};
