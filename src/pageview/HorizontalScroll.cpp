/*
 * Supplies the horizontal geometry and track pictures that the base class uses for painting,
 * dragging and converting between knob and value. Building the track also sets the knob length,
 * which that arithmetic needs, so InitBKPic has to run before CalcKnob.
 */
#include "pageview/HorizontalScroll.h"

#include "common/PictureResources.h"

#include <QPainter>

namespace {

constexpr int kThinKnob = 12;
// Where the picture track starts, and how far above the control its knob
// begins.
constexpr QPoint kPictureOrigin(2, 8);
constexpr int kPictureKnobTop = -3;
constexpr int kThinTrackTop = 2;

} // namespace

HorizontalScroll::HorizontalScroll(QWidget* parent) : DrawnScrollBar(parent) {}

void HorizontalScroll::SetValue(double value) {
    DrawnScrollBar::SetValue(value);
    CalcKnob();
}

ScrollTrack::Kind HorizontalScroll::trackKind() const {
    return Style == 0 || Style == 1 ? ScrollTrack::Kind::Horizontal : ScrollTrack::Kind::None;
}

void HorizontalScroll::drawPictureTrack(QImage& picture) const {
    const int W = width();
    const int y = kPictureOrigin.y();
    QPainter p(&picture);
    p.drawImage(kPictureOrigin, Pictures::SliderGLeft());
    // The middle piece is tiled one pixel at a time across the track.
    const QImage middle = Pictures::SliderGMiddle();
    // At W = 100 the tiles start at x = 4 to 96, past the right end piece's start at 94, so that
    // piece is drawn last to cover them.
    for (int i = 0; i <= W - 8; ++i)
        p.drawImage(QPoint(i + 4, y), middle);
    p.drawImage(QPoint(W - 6, y), Pictures::SliderGRight());
}

void HorizontalScroll::InitBKPic() {
    QImage picture = newTrackPicture();
    if (Style == 0) {
        LargeurKnob = Pictures::SliderGKnobNormal().width();
        xoffset = kPictureOrigin.x();
        yoffset = kPictureOrigin.y();
        drawPictureTrack(picture);
    } else if (Style == 1) {
        LargeurKnob = kThinKnob;
        yoffset = kThinTrackTop;
        drawTrackRect(picture, QRectF(xoffset + 1, kThinTrackTop, width() - 2, height() - 4),
                      kThinTrackFill);
    }
    // Runs for other styles too: their transparent picture still records the size, so resizeEvent
    // does not rebuild for an unchanged size.
    setTrackPicture(picture);
}

QPointF HorizontalScroll::knobCorner() const {
    return QPointF(KnobValue, Style == 0 ? kPictureKnobTop : 0);
}
