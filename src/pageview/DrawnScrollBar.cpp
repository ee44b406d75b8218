#include "pageview/DrawnScrollBar.h"

#include "common/PictureResources.h"

#include <QMouseEvent>
#include <QPainter>

DrawnScrollBar::DrawnScrollBar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

ScrollTrack DrawnScrollBar::track() const {
    return {trackKind(), trackLength(), LargeurKnob, Minimum, Maximum};
}

void DrawnScrollBar::SetValue(double value) {
    mValue = track().ClampValue(value);
}

void DrawnScrollBar::CalcValue() {
    const std::optional<double> value = track().ValueFromKnob(KnobValue);
    if (!value)
        return;
    SetValue(*value);
    reportValue();
}

void DrawnScrollBar::reportValue() {
    // Compared as real numbers: 0.79 differs from a last report of 0, and is
    // reported again as 0.
    if (mValue == LastValue)
        return;
    emit ValueChanged(static_cast<int>(mValue));
    LastValue = static_cast<int>(mValue);
    update();
}

void DrawnScrollBar::CalcKnob() {
    if (const std::optional<int> knob = track().KnobFromValue(mValue))
        KnobValue = *knob;
}

void DrawnScrollBar::Init() {
    // The framework double-buffers every widget; there is nothing to turn off.
    InitBKPic();
    CalcKnob();
}

void DrawnScrollBar::IsResized() {
    InitBKPic();
    CalcKnob();
}

void DrawnScrollBar::Event_Open() {
    if (mOpened)
        return;
    mOpened = true;
    Init();
    emit Open();
    opened();
}

QImage DrawnScrollBar::newTrackPicture() const {
    QImage picture(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

void DrawnScrollBar::drawTrackRect(QImage& picture, const QRectF& rect, QRgb fill) {
    constexpr double kArc = 1; // radius of a 2 x 2 corner arc
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(fill));
    p.drawRoundedRect(rect, kArc, kArc);
    // The outline lies on the rectangle's outer pixels.
    p.setPen(QPen(QColor(kTrackBorder), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kArc, kArc);
}

void DrawnScrollBar::setTrackPicture(const QImage& picture) {
    TheBKPic = picture;
    OldWidth = width();
    OldHeight = height();
}

QImage DrawnScrollBar::knobPicture() const {
    switch (Style) {
    case 0:
        if (!isEnabled())
            return Pictures::SliderGKnobDisabled();
        return IsDown ? Pictures::SliderGKnobPressed() : Pictures::SliderGKnobNormal();
    case 1:
        // The thin style has no pressed picture.
        return isEnabled() ? Pictures::ThumbNormal12() : Pictures::ThumbDisabled12();
    default:
        return {};
    }
}

void DrawnScrollBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!TheBKPic.isNull())
        p.drawImage(QPoint(0, 0), TheBKPic);
    const QImage knob = knobPicture();
    if (!knob.isNull())
        p.drawImage(knobCorner(), knob);
}

void DrawnScrollBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The knob's edge goes where the press is, kept on the track so that a
    // click without a drag never reports a value beyond the range.
    IsDown = true;
    KnobValue = track().ClampKnob(alongTrack(event->position().toPoint()));
    event->accept();
}

void DrawnScrollBar::mouseMoveEvent(QMouseEvent* event) {
    if (!IsDown)
        return;
    KnobValue = track().DragKnob(alongTrack(event->position().toPoint()), KnobValue);
    CalcValue();
    update();
}

void DrawnScrollBar::mouseReleaseEvent(QMouseEvent* event) {
    if (!IsDown || event->button() != Qt::LeftButton)
        return;
    CalcValue();
    IsDown = false;
    emit MouseUp();
}

void DrawnScrollBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (width() != OldWidth || height() != OldHeight)
        IsResized();
}

void DrawnScrollBar::showEvent(QShowEvent* event) {
    Event_Open();
    QWidget::showEvent(event);
}

bool DrawnScrollBar::event(QEvent* event) {
    // The bar of an inactive window is disabled and shows its disabled knob.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) {
        setEnabled(event->type() == QEvent::WindowActivate);
        update();
    }
    return QWidget::event(event);
}
