#pragma once

// The vertical drawn scroll bar of the page view: at the page canvas's right
// edge, it pans a zoomed page up and down; Value is the vertical scroll offset
// in pixels. KnobValue is the y of the knob's centre.
//
// Setting Value stores it and nothing else: the knob stays where it was, and
// the next CalcValue (a drag, a wheel turn, a zoom) derives the value from the
// knob again, unless a change of size has re-placed the knob first. The wheel
// moves the knob 4 pixels per unit, over the bar itself or handed on by the
// page canvas (HandleScrollWheel); a hidden bar ignores it.
//
// Style 0: a narrow grey groove and the picture knob. Style 1: a grey rounded
// track 10 pixels wide, centred, and the 12-pixel thumb, whose centre runs
// from half a knob below the top to half a knob above the bottom over the
// range.

#include "pageview/DrawnScrollBar.h"
#include "pageview/WheelSteps.h"

#include <QColor>

class VerticalScroll : public DrawnScrollBar {
    Q_OBJECT

public:
    explicit VerticalScroll(QWidget* parent = nullptr);

    // Carried for the layout; the bar does not read them.
    int PageStep = 0;
    int LineStep = 0;
    QColor BKColor{0x000000u};
    bool WithBKColor = false;

    void InitBKPic() override;
    // At opening: a bar whose Value is exactly 0 puts its knob 12 pixels down
    // and derives its value from there; a value set before is left alone.
    void SetInitialValue();
    // The wheel entry for other controls; deltaY in units, positive down.
    void HandleScrollWheel(int x, int y, int deltaX, int deltaY);
    // Moves the knob by the wheel; only deltaY is used.
    void MouseWheel_Method(int x, int y, int deltaX, int deltaY);

protected:
    ScrollTrack::Kind trackKind() const override;
    int alongTrack(QPoint pos) const override { return pos.y(); }
    int trackLength() const override { return height(); }
    QPointF knobCorner() const override;
    void opened() override { SetInitialValue(); }
    void wheelEvent(QWheelEvent* event) override;

private:
    WheelSteps mWheel;
};
