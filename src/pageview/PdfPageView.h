#pragma once

// A scrolling view of the pages of one DocumentModel, top to bottom with a
// gap between them, each page in its displayed box and rotation (the frame
// every viewer shows), at one zoom. It knows where each page lies and turns
// viewport points into points of a page and back; what a click, a key or the
// drawing of a page does is left to a subclass through the protected hooks:
//
//   mouseDown / mouseDragged / mouseUp (the event, viewport x and y): true
//     when the subclass handled it;
//   keyDown (the event): true when handled;
//   afterDrawPagePost (painter, page index): called once for each page drawn,
//     after the page, in the viewport's coordinates, inside save/restore.
//
// The page frame: points from the displayed page's top-left corner, y down,
// rotation applied, the frame of stamp rectangles (CustomPic::TheRect). A
// page's top-left corner lies on a whole viewport pixel, so a page point p
// is at pageRect(i).topLeft() + p x scale.
//
// Pages are rendered off the interface thread (PdfPage::renderAsync) and
// drawn white until their render arrives; a few renders are kept.

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <memory>
#include <vector>

class DocumentModel;
class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace platform {
class PdfRenderJob;
}

class PdfPageView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // Room around and between the pages, in viewport pixels.
    static constexpr int kPageGap = 12;

    explicit PdfPageView(QWidget* parent = nullptr);
    ~PdfPageView() override;

    // The document shown; null shows nothing. The model must outlive the
    // view or be replaced here first.
    void setDocument(DocumentModel* model);
    DocumentModel* document() const { return doc_; }

    // Pixels per point, 0.1 to 10; other values change nothing.
    double scale() const { return scale_; }
    void setScale(double pixelsPerPoint);

    // The page worked on: the page last clicked or shown with
    // setCurrentPage, else the one scrolling brought under the viewport's
    // centre; -1 without pages.
    int currentPage() const;
    // Scrolls page `index` to the top of the viewport and makes it current;
    // a bad index changes nothing.
    void setCurrentPage(int index);
    // The page whose rectangle holds the viewport point, -1 when none (a
    // point in a gap or beside the pages is on no page).
    int pageForPoint(QPointF viewportPoint) const;
    // Where page `index` lies in the viewport; empty for a bad index.
    QRectF pageRect(int index) const;
    // A viewport point as a point of page `index` (page frame); the point
    // need not lie on the page.
    QPointF convertPointToPage(QPointF viewportPoint, int index) const;
    // A rectangle of page `index` (page frame) where it lies in the viewport.
    QRectF convertRectFromPage(const QRectF& rect, int index) const;
    // Lays the pages out again (after a page turned, came or went) and
    // repaints.
    void layoutDocumentView();
    // The annotations of page `index` changed: its drawing is made again.
    void annotationsChangedOnPage(int index);

    // True when page `index` is drawn from its render (not white awaiting it).
    bool isRendered(int index) const;

protected:
    // Makes page `index` current without scrolling (a click on it).
    void makeCurrent(int index);
    // The document shown was replaced (or destroyed: then it is null).
    virtual void documentReplaced() {}

    virtual bool mouseDown(QMouseEvent& event, double x, double y);
    virtual bool mouseDragged(QMouseEvent& event, double x, double y);
    virtual bool mouseUp(QMouseEvent& event, double x, double y);
    virtual bool keyDown(QKeyEvent& event);
    virtual void afterDrawPagePost(QPainter& g, int index);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Render {
        QImage image;
        int rotation = 0;
        double scale = 0;
    };

    void relayout();
    int pageUnderCentre() const;
    void scrolled();
    void updateScrollBars();
    QSize pageSize(int index) const;
    QPoint scrollOffset() const;
    void drawPage(QPainter& g, int index);
    void requestRender(int index);
    void renderArrived(quint64 id, int rotation, double scale, const QImage& image);
    void forgetHiddenRenders();
    void cancelRenders();

    DocumentModel* doc_ = nullptr;
    double scale_ = 1.0;
    // Page rectangles in document coordinates (before scrolling).
    std::vector<QRect> layout_;
    QSize extent_;
    QHash<quint64, Render> renders_;
    QHash<quint64, std::shared_ptr<platform::PdfRenderJob>> pending_;
    std::vector<QMetaObject::Connection> modelConnections_;
    bool pressed_ = false;
    int current_ = -1;
};
