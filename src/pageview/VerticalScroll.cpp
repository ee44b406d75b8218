/*
 * Sets how the vertical bar looks and turns wheel input into knob movement. InitBKPic fixes the
 * knob size and draws the track for the chosen Style, and knobCorner relies on that size to place
 * the knob. Wheel turns and the opening position take one path: KnobValue changes first, then
 * CalcValue derives the scroll value from it.
 */
#include "pageview/VerticalScroll.h"

#include "common/PictureResources.h"

#include <QWheelEvent>

namespace {

constexpr int kThinKnob = 12;
constexpr int kThinTrackWidth = 10;
constexpr int kGrooveWidth = 5;
constexpr int kInitialKnob = 12;

} // namespace

VerticalScroll::VerticalScroll(QWidget* parent) : DrawnScrollBar(parent) {}

ScrollTrack::Kind VerticalScroll::trackKind() const {
    switch (Style) {
    case 0:
        return ScrollTrack::Kind::VerticalPicture;
    case 1:
        return ScrollTrack::Kind::VerticalThin;
    default:
        return ScrollTrack::Kind::None;
    }
}

void VerticalScroll::InitBKPic() {
    QImage picture = newTrackPicture();
    const double W = width();
    const double H = height();
    if (Style == 0) {
        LargeurKnob = Pictures::SliderGKnobNormal().width();
        xoffset = 0;
        yoffset = 1;
        drawTrackRect(picture,
                      QRectF((W - kGrooveWidth) * 0.5 + xoffset + 1, 1, kGrooveWidth, H - 3),
                      kPictureGrooveFill);
    } else if (Style == 1) {
        LargeurKnob = kThinKnob;
        yoffset = 0;
        drawTrackRect(picture,
                      QRectF((W - kThinTrackWidth) * 0.5 + xoffset + 1, 0, kThinTrackWidth, H - 3),
                      kThinTrackFill);
    }
    setTrackPicture(picture);
}

// KnobValue is the knob's centre, so half the knob size is taken off to get its top edge: a
// 12-pixel knob at KnobValue 12 starts at y 6.
QPointF VerticalScroll::knobCorner() const {
    return QPointF(xoffset + 1, KnobValue - LargeurKnob * 0.5);
}

void VerticalScroll::SetInitialValue() {
    if (Value() != 0)
        return;
    KnobValue = kInitialKnob;
    CalcValue();
    update();
}

void VerticalScroll::HandleScrollWheel(int x, int y, int deltaX, int deltaY) {
    MouseWheel_Method(x, y, deltaX, deltaY);
}

void VerticalScroll::MouseWheel_Method(int, int, int, int deltaY) {
    if (isHidden())
        return;
    KnobValue = track().WheelKnob(KnobValue, deltaY);
    CalcValue();
}

void VerticalScroll::wheelEvent(QWheelEvent* event) {
    // Take runs on each event, even one below a notch, because mWheel keeps the remainder: three
    // turns of -40 give 0, 0, then 1 unit down.
    const QPoint units = mWheel.Take(*event);
    const QPoint at = event->position().toPoint();
    if (units.y() != 0)
        MouseWheel_Method(at.x(), at.y(), units.x(), units.y());
    event->accept();
}
