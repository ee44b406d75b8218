#pragma once

// The page canvas of the page view: it shows the page picture at the zoom,
// framed on its plate, and hands each paint on (Paint) so that the stamps
// are drawn over it; it turns mouse, wheel and key input into the view's
// events. It keeps no document state: the view tells it which render to show
// and at which size.
//
// The page picture: OriginalPagePic is the render, at the document
// resolution; PagePicSize is the size of the framed picture at the zoom.
// A resampled PagePic is made only when the whole framed page fits the
// canvas; a larger page is drawn part by part, only what is visible, so no
// picture larger than the canvas is ever made.
//
// Positions: XPagePic, YPagePic are the canvas position of the page's own
// top-left corner (inside its frame) for the current scroll position; hit
// tests and the stamps use them. A page narrower than the canvas is centred;
// a wider one starts at TheLeft + 1. Vertically the picture starts at
// TheTop + 1. That is display mode 0 of QuickPdf::View, the mode the program
// keeps; in mode 1 the page is centred on the scroll position ((canvas width
// - picture width) / 2 + TheLeft + 1), and any other mode draws no page (the
// Paint event is still raised).

#include "pageview/PageZoom.h"
#include "pageview/WheelSteps.h"

#include <QImage>
#include <QSize>
#include <QWidget>

class WinDisplayCanvas : public QWidget {
    Q_OBJECT

public:
    // What the canvas shows of the page.
    enum class PageState {
        None,      // no page yet
        Rendering, // the page's place, while its render is on its way
        Rendered,  // the page
        Failed,    // the page's place, marked as a page that could not be drawn
    };

    explicit WinDisplayCanvas(QWidget* parent = nullptr);

    // The render and the page's geometry at the zoom. A null render with
    // Rendering or Failed keeps the page's place.
    void SetPage(const QImage& render, PageState state, const pageview::PageZoom& zoom);
    // A new zoom of the same render.
    void SetZoom(const pageview::PageZoom& zoom);
    // The page at zoom 1 and the picture shown, as the caller made it (the
    // twin page view sizes its own pictures); a null `shown` shows no page.
    void SetPagePictures(const QImage& original, const QImage& shown);

    // Keeps the new scroll position (the inner bars' offsets, negated) and
    // moves what is already drawn by the difference.
    void ScrollMeTo(int x, int y);

    PageState pageState() const { return state_; }
    const QImage& OriginalPagePic() const { return original_; }
    const QImage& PagePic() const { return zoomed_; }
    QSize PagePicSize() const { return framed_; }
    bool HasPagePic() const { return state_ != PageState::None && !framed_.isEmpty(); }
    int TheLeft() const { return left_; }
    int TheTop() const { return top_; }
    // The canvas position of the framed picture's corner, and of the page's.
    QPoint FrameOrigin() const;
    int XPagePic() const { return FrameOrigin().x() + pageOffset_; }
    int YPagePic() const { return FrameOrigin().y() + pageOffset_; }
    // The page's own rectangle on the canvas.
    QRect PageRect() const;

signals:
    // At the end of every paint, for the stamps.
    void Paint(QPainter& g);
    void MouseDown(QPoint at, Qt::KeyboardModifiers modifiers);
    void MouseDrag(QPoint at);
    void MouseUp(QPoint at);
    // Whole wheel notches, positive down and right.
    void MouseWheel(int x, int y, int deltaX, int deltaY);
    void KeyDown(QKeyEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void rebuildZoomed();
    void paintPlate(QPainter& g) const;
    void paintPage(QPainter& g, const QRect& exposed) const;
    void paintPlaceholder(QPainter& g, const QString& text) const;

    QImage original_;
    QImage zoomed_;
    QSize framed_;
    int pageOffset_ = 0;
    QSize pageSize_;
    PageState state_ = PageState::None;
    int left_ = 0;
    int top_ = 0;
    bool pressed_ = false;
    WheelSteps wheel_;
};
