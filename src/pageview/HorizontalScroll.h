#pragma once

// The horizontal drawn scroll bar of the page view: under the page canvas, it
// pans a zoomed page sideways; Value is the horizontal scroll offset in
// pixels. KnobValue is the x of the knob's left edge; the knob travels from 0
// to W - LargeurKnob.
//
// Setting Value moves the knob (without a report or a redraw). A press puts
// the knob's edge at the pointer, a drag centres the knob on it, and the
// release derives Value from the knob. The bar has no wheel of its own.
//
// Style 0: the picture track SliderGLeft, SliderGMiddle tiled, SliderGRight at
// y = 8 and the picture knob 3 pixels above the top. Style 1: a grey rounded
// track inside the control and the 12-pixel thumb at the top.

#include "pageview/DrawnScrollBar.h"

class HorizontalScroll : public DrawnScrollBar {
    Q_OBJECT

public:
    explicit HorizontalScroll(QWidget* parent = nullptr);

    // Stores the value within Minimum to Maximum, then CalcKnob.
    void SetValue(double value) override;
    void InitBKPic() override;

protected:
    ScrollTrack::Kind trackKind() const override;
    int alongTrack(QPoint pos) const override { return pos.x(); }
    int trackLength() const override { return width(); }
    QPointF knobCorner() const override;

private:
    void drawPictureTrack(QImage& picture) const;
};
