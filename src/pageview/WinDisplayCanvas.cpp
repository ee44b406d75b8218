/*
 * Keeps a page render with its geometry and paints it in layers: backdrop, plate, page or
 * placeholder, then whatever listeners of Paint add. SetPage and SetZoom store sizes and prepare a
 * resampled copy when the framed page fits; SetPagePictures takes a ready-made picture instead.
 * FrameOrigin turns the scroll position into canvas coordinates, and painting and scrolling both
 * depend on it, so the page and what is drawn over it stay aligned.
 */
#include "pageview/WinDisplayCanvas.h"

#include "platform/quickpdf/QuickPdf.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// The backdrop around the page and the plate under it.
const QColor kBackdrop(0x4A, 0x4A, 0x4A);
const QColor kPlate(0x33, 0x33, 0x33);
const QColor kPlaceholderText(0x80, 0x80, 0x80);

} // namespace

WinDisplayCanvas::WinDisplayCanvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void WinDisplayCanvas::SetPage(const QImage& render, PageState state,
                               const pageview::PageZoom& zoom) {
    original_ = render;
    state_ = state;
    // The render and state must be stored before this call, since rebuildZoomed reads both to
    // decide whether to make a resampled copy.
    SetZoom(zoom);
}

void WinDisplayCanvas::SetZoom(const pageview::PageZoom& zoom) {
    framed_ = zoom.framedSize();
    pageOffset_ = zoom.pageOffset();
    const QSizeF page = zoom.pageSize();
    pageSize_ = QSize(qRound(page.width()), qRound(page.height()));
    // Comes after the three geometry fields, because PageRect and the fit test are computed from
    // them.
    rebuildZoomed();
    update();
}

void WinDisplayCanvas::SetPagePictures(const QImage& original, const QImage& shown) {
    original_ = original;
    // The caller's picture goes straight into zoomed_ without resampling, and a page offset of 0
    // leaves no frame around it. A later SetZoom discards it and builds a new one from original_.
    zoomed_ = shown;
    state_ = shown.isNull() ? PageState::None : PageState::Rendered;
    framed_ = shown.size();
    pageSize_ = shown.size();
    pageOffset_ = 0;
    update();
}

void WinDisplayCanvas::rebuildZoomed() {
    // A null zoomed_ is what tells paintPage to draw from the render part by part, so each early
    // return below selects that path.
    zoomed_ = QImage();
    if (state_ != PageState::Rendered || original_.isNull())
        return;
    const QRect page = PageRect();
    // Only a page that fits the canvas is resampled whole; a larger one is
    // drawn part by part.
    if (framed_.width() > width() || framed_.height() > height() || page.isEmpty())
        return;
    zoomed_ = original_.scaled(page.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// With a canvas 800 wide and a frame of 600, x is 101 and left_ has no effect. With a frame of
// 1000 and left_ at -200, x is -199. In mode 1 left_ always counts: the 600 frame with left_ at
// -50 gives 51.
QPoint WinDisplayCanvas::FrameOrigin() const {
    if (QuickPdf::View == 1)
        return QPoint(static_cast<int>((width() - framed_.width()) * 0.5 + left_ + 1), top_ + 1);
    const int x = width() < framed_.width()
                      ? left_ + 1
                      : static_cast<int>((width() - framed_.width()) * 0.5 + 1.0);
    return QPoint(x, top_ + 1);
}

QRect WinDisplayCanvas::PageRect() const {
    return QRect(QPoint(XPagePic(), YPagePic()), pageSize_);
}

void WinDisplayCanvas::ScrollMeTo(int x, int y) {
    const QPoint before = FrameOrigin();
    left_ = x;
    top_ = y;
    // The shift is the difference of the origins, not of left_: a centred page does not move
    // sideways when left_ changes, so its pixels must not either. QWidget::scroll then repaints
    // just the strip that was uncovered.
    const QPoint shift = FrameOrigin() - before;
    if (!shift.isNull())
        scroll(shift.x(), shift.y());
}

void WinDisplayCanvas::paintEvent(QPaintEvent* event) {
    QPainter g(this);
    g.fillRect(event->rect(), kBackdrop);
    const bool drawsPages = QuickPdf::View == 0 || QuickPdf::View == 1;
    if (HasPagePic() && drawsPages) {
        paintPlate(g);
        switch (state_) {
        case PageState::Rendered:
            paintPage(g, event->rect());
            break;
        case PageState::Rendering:
            paintPlaceholder(g, tr("Rendering…"));
            break;
        case PageState::Failed:
            paintPlaceholder(g, tr("This page could not be drawn."));
            break;
        case PageState::None:
            break;
        }
    }
    // The painter lives on this function's stack, so a listener must draw during the signal and
    // not keep the reference.
    emit Paint(g);
}

void WinDisplayCanvas::paintPlate(QPainter& g) const {
    g.save();
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(kPlate);
    g.drawRoundedRect(QRect(FrameOrigin(), framed_), 4, 4);
    g.restore();
}

void WinDisplayCanvas::paintPage(QPainter& g, const QRect& exposed) const {
    const QRect page = PageRect();
    if (!zoomed_.isNull()) {
        g.drawImage(page.topLeft(), zoomed_);
        return;
    }
    // Only the visible part of a large page is resampled, from the render.
    const QRect visible = page.intersected(exposed);
    // Also guards the divisions below, since a page of zero width or height has an empty
    // intersection.
    if (visible.isEmpty())
        return;
    // Render pixels per canvas pixel. A render 2000 wide on a page 1000 wide gives 2, so with the
    // page's left at -199 and the visible part starting at 0, the source starts at 398.
    const double sx = original_.width() / static_cast<double>(page.width());
    const double sy = original_.height() / static_cast<double>(page.height());
    const QRectF source((visible.left() - page.left()) * sx, (visible.top() - page.top()) * sy,
                        visible.width() * sx, visible.height() * sy);
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    g.drawImage(QRectF(visible), original_, source);
    g.restore();
}

void WinDisplayCanvas::paintPlaceholder(QPainter& g, const QString& text) const {
    const QRect page = PageRect();
    g.fillRect(page, Qt::white);
    g.setPen(kPlaceholderText);
    g.drawText(page, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void WinDisplayCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    emit MouseDown(event->position().toPoint(), event->modifiers());
}

void WinDisplayCanvas::mouseMoveEvent(QMouseEvent* event) {
    // Drags are reported just between a left press and its release, so MouseDrag and MouseUp
    // always follow a MouseDown.
    if (pressed_)
        emit MouseDrag(event->position().toPoint());
}

void WinDisplayCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton)
        return;
    pressed_ = false;
    emit MouseUp(event->position().toPoint());
}

void WinDisplayCanvas::wheelEvent(QWheelEvent* event) {
    const QPoint notches = wheel_.Take(*event);
    const QPoint at = event->position().toPoint();
    if (!notches.isNull())
        emit MouseWheel(at.x(), at.y(), notches.x(), notches.y());
    event->accept();
}

void WinDisplayCanvas::keyPressEvent(QKeyEvent* event) {
    emit KeyDown(event);
    event->accept();
}

// Returning false makes QWidget pass Tab on to keyPressEvent, so it reaches listeners as KeyDown.
bool WinDisplayCanvas::focusNextPrevChild(bool) {
    // The Tab key is not for the page canvas.
    return false;
}
