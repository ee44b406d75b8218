/*
 * Lays the pages out in one column in document coordinates, scrolls that column with the scroll
 * bars and paints the pages in sight. Painting drives rendering: a page without a matching picture
 * is drawn white and a render is requested, and its arrival stores the picture and repaints.
 * Pictures and running jobs are keyed by page id, while the layout and the current page go by
 * index, so a change to the pages needs a new layout. Scrolling picks the current page from the
 * viewport's centre, and mouse and key events go to the hooks before the scroll area.
 */
#include "pageview/PdfPageView.h"

#include "document/DocumentModel.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfRender.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// Renders kept beyond the pages in sight.
constexpr int kKeptRenders = 4;

} // namespace

PdfPageView::PdfPageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus); // the view takes the keyboard when offered
    viewport()->setAutoFillBackground(true);
    QPalette backdrop = viewport()->palette();
    backdrop.setColor(QPalette::Window, QColor(0xCB, 0xCB, 0xCB));
    backdrop.setColor(QPalette::Base, QColor(0xCB, 0xCB, 0xCB));
    viewport()->setPalette(backdrop);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PdfPageView::scrolled);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

PdfPageView::~PdfPageView() {
    cancelRenders();
}

// Old connections, jobs and pictures go before the pointer changes, since they belong to the
// previous document's pages. Nothing here calls into the old model, which lets its destroyed
// signal lead here with null. The documentReplaced hook runs before the new layout is made.
void PdfPageView::setDocument(DocumentModel* model) {
    for (const auto& c : modelConnections_)
        disconnect(c);
    modelConnections_.clear();
    cancelRenders();
    renders_.clear();
    doc_ = model;
    if (doc_) {
        auto relaid = [this] { layoutDocumentView(); };
        modelConnections_ = {
            connect(doc_, &DocumentModel::pageRotated, this, relaid),
            connect(doc_, &DocumentModel::pagesMoved, this, relaid),
            connect(doc_, &DocumentModel::pagesInserted, this, relaid),
            connect(doc_, &DocumentModel::pageRemoved, this, relaid),
            connect(doc_, &DocumentModel::stampsChanged, viewport(), qOverload<>(&QWidget::update)),
            connect(doc_, &QObject::destroyed, this, [this] { setDocument(nullptr); }),
        };
    }
    documentReplaced();
    layoutDocumentView();
}

// The negated range test also turns away NaN, for which both comparisons are false. Pictures of
// the old scale stay stored but no longer match in isRendered, so the repaint requests new ones.
void PdfPageView::setScale(double pixelsPerPoint) {
    if (!(pixelsPerPoint >= 0.1 && pixelsPerPoint <= 10) || pixelsPerPoint == scale_)
        return;
    scale_ = pixelsPerPoint;
    layoutDocumentView();
}

// Truncated to whole pixels, at least 1 each way: 595.28 points at scale 1.5 is 892.92, so 892
// pixels.
QSize PdfPageView::pageSize(int index) const {
    const QSizeF points = doc_->page(index)->displayedSize();
    return {std::max(1, static_cast<int>(points.width() * scale_)),
            std::max(1, static_cast<int>(points.height() * scale_))};
}

void PdfPageView::relayout() {
    layout_.clear();
    extent_ = QSize();
    const int count = doc_ ? doc_->pageCount() : 0;
    int widest = 0;
    for (int i = 0; i < count; ++i)
        widest = std::max(widest, pageSize(i).width());
    // At least the viewport's width, so that narrow pages are centred: a 600 pixel page in an 800
    // pixel viewport starts at x = 100.
    const int width = std::max(widest + 2 * kPageGap, viewport()->width());
    int y = kPageGap;
    for (int i = 0; i < count; ++i) {
        const QSize size = pageSize(i);
        layout_.emplace_back(QPoint((width - size.width()) / 2, y), size);
        y += size.height() + kPageGap;
    }
    extent_ = QSize(width, count > 0 ? y : 0);
}

void PdfPageView::updateScrollBars() {
    const QSize room = viewport()->size();
    verticalScrollBar()->setRange(0, std::max(0, extent_.height() - room.height()));
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setRange(0, std::max(0, extent_.width() - room.width()));
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setSingleStep(20);
}

// The layout comes first because the scroll ranges follow from its extent, and a range that
// shrinks can move the value and so run scrolled(), which reads layout_.
void PdfPageView::layoutDocumentView() {
    relayout();
    updateScrollBars();
    viewport()->update();
}

void PdfPageView::annotationsChangedOnPage(int index) {
    if (index >= 0 && index < static_cast<int>(layout_.size()))
        viewport()->update(pageRect(index).toAlignedRect());
}

QPoint PdfPageView::scrollOffset() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QRectF PdfPageView::pageRect(int index) const {
    if (index < 0 || index >= static_cast<int>(layout_.size()))
        return {};
    return QRectF(layout_[static_cast<size_t>(index)].translated(-scrollOffset()));
}

int PdfPageView::pageForPoint(QPointF viewportPoint) const {
    for (int i = 0; i < static_cast<int>(layout_.size()); ++i) {
        const QRectF r = pageRect(i);
        // Both edges belong to the page, as they do to a stamp.
        if (viewportPoint.x() >= r.left() && viewportPoint.x() <= r.left() + r.width() &&
            viewportPoint.y() >= r.top() && viewportPoint.y() <= r.top() + r.height())
            return i;
    }
    return -1;
}

// A page also owns the gap below it. The distance test settles what falls between: QRect's bottom
// is top + height - 1, so with a 100 pixel page at 12 and the next at 124, a centre of 123.5 is in
// neither range and goes to the nearer second page. It also serves a centre above the first page
// or below the last.
int PdfPageView::pageUnderCentre() const {
    if (layout_.empty())
        return -1;
    const double centre = verticalScrollBar()->value() + viewport()->height() / 2.0;
    int best = 0;
    double distance = INFINITY;
    for (int i = 0; i < static_cast<int>(layout_.size()); ++i) {
        const QRect& r = layout_[static_cast<size_t>(i)];
        if (centre >= r.top() && centre <= r.bottom() + kPageGap)
            return i;
        const double d = std::min(std::abs(centre - r.top()), std::abs(centre - r.bottom()));
        if (d < distance) {
            distance = d;
            best = i;
        }
    }
    return best;
}

void PdfPageView::scrolled() {
    current_ = pageUnderCentre();
    viewport()->update();
}

// The stored index can lie past the end after pages were removed or the document replaced; the
// page under the centre then stands in for it.
int PdfPageView::currentPage() const {
    if (current_ >= 0 && current_ < static_cast<int>(layout_.size()))
        return current_;
    return pageUnderCentre();
}

// Lasts until the next vertical scroll, which chooses the page by the centre again.
void PdfPageView::makeCurrent(int index) {
    if (index >= 0 && index < static_cast<int>(layout_.size()))
        current_ = index;
}

void PdfPageView::setCurrentPage(int index) {
    if (index < 0 || index >= static_cast<int>(layout_.size()))
        return;
    const QRect& r = layout_[static_cast<size_t>(index)];
    // The page's top under the viewport's top, with room made under a last
    // page shorter than the viewport.
    extent_.setHeight(std::max(extent_.height(), r.top() - kPageGap + viewport()->height()));
    // The range must grow before the value is set, or the value would be clamped. For a last page
    // 300 high at 1012 in an 800 pixel viewport, the extent rises from 1324 to 1800 and the
    // maximum from 524 to 1000, the value wanted.
    updateScrollBars();
    verticalScrollBar()->setValue(r.top() - kPageGap);
    // Set after the scroll bar, whose change signal runs scrolled() at once and may have chosen
    // another page.
    current_ = index;
    viewport()->update();
}

// The division relies on setScale keeping the scale at 0.1 or more. With the page at (100, 12) and
// scale 2, viewport point (150, 112) becomes (25, 50).
QPointF PdfPageView::convertPointToPage(QPointF viewportPoint, int index) const {
    const QRectF r = pageRect(index);
    return (viewportPoint - r.topLeft()) / scale_;
}

QRectF PdfPageView::convertRectFromPage(const QRectF& rect, int index) const {
    const QRectF r = pageRect(index);
    return QRectF(r.topLeft() + rect.topLeft() * scale_, rect.size() * scale_);
}

// Whether the picture is null is not tested, so a failed render counts as rendered and paints do
// not request it over and over.
bool PdfPageView::isRendered(int index) const {
    if (!doc_ || !doc_->isValidIndex(index))
        return false;
    const auto it = renders_.constFind(doc_->idAt(index));
    return it != renders_.constEnd() && it->rotation == doc_->rotation(index) &&
           it->scale == scale_;
}

// ---- Drawing

void PdfPageView::paintEvent(QPaintEvent* event) {
    QPainter g(viewport());
    const QRect dirty = event->rect();
    for (int i = 0; i < static_cast<int>(layout_.size()); ++i) {
        if (!pageRect(i).toAlignedRect().intersects(dirty))
            continue;
        drawPage(g, i);
        g.save();
        afterDrawPagePost(g, i);
        g.restore();
    }
    forgetHiddenRenders();
}

void PdfPageView::drawPage(QPainter& g, int index) {
    const QRect r = pageRect(index).toRect();
    g.fillRect(r, Qt::white);
    if (isRendered(index))
        g.drawImage(r, renders_.value(doc_->idAt(index)).image);
    else
        requestRender(index);
    g.setPen(QColor(0x80, 0x80, 0x80));
    // A one pixel pen draws a rectangle one pixel larger than its size, so this shift puts the
    // border just outside the page and covers none of it.
    g.drawRect(r.adjusted(-1, -1, 0, 0));
}

// One job at a time for each page id. If the zoom changes meanwhile, the old job's picture arrives
// with its old scale, fails isRendered on the repaint, and the new scale is requested then.
void PdfPageView::requestRender(int index) {
    const quint64 id = doc_->idAt(index);
    if (pending_.contains(id))
        return;
    const int rotation = doc_->rotation(index);
    const double scale = scale_;
    // The callback may run after the view is gone, so it holds a guarded pointer.
    QPointer<PdfPageView> self(this);
    pending_.insert(id, doc_->page(index)->renderAsync(
                            scale, this, [self, id, rotation, scale](const auto& result) {
                                if (self)
                                    self->renderArrived(id, rotation, scale, result.image);
                            }));
}

void PdfPageView::renderArrived(quint64 id, int rotation, double scale, const QImage& image) {
    pending_.remove(id);
    // A failed render leaves the page white; it is not asked for again
    // until the page or the zoom changes.
    renders_.insert(id, {image, rotation, scale});
    viewport()->update();
}

// Drops pictures of pages out of sight, from the first page on, until kKeptRenders remain. Pages
// in sight keep theirs even beyond that number, or each paint would request them again.
void PdfPageView::forgetHiddenRenders() {
    if (renders_.size() <= kKeptRenders || !doc_)
        return;
    const QRect seen = viewport()->rect();
    for (int i = 0; i < doc_->pageCount() && renders_.size() > kKeptRenders; ++i) {
        if (!pageRect(i).toAlignedRect().intersects(seen))
            renders_.remove(doc_->idAt(i));
    }
}

void PdfPageView::cancelRenders() {
    for (const auto& job : std::as_const(pending_)) {
        if (job)
            job->cancel();
    }
    pending_.clear();
}

// The viewport's width decides how pages are centred and its height the scroll range, so both are
// worked out again.
void PdfPageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    layoutDocumentView();
}

// ---- Input: handed to the hooks; what they leave goes to the scroll area.

void PdfPageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    // Set even when mouseDown declines the press, so mouseDragged is still offered the moves until
    // the left button is released.
    pressed_ = true;
    if (!mouseDown(*event, event->position().x(), event->position().y()))
        QAbstractScrollArea::mousePressEvent(event);
}

void PdfPageView::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_ || !mouseDragged(*event, event->position().x(), event->position().y()))
        QAbstractScrollArea::mouseMoveEvent(event);
}

void PdfPageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    pressed_ = false;
    if (!mouseUp(*event, event->position().x(), event->position().y()))
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void PdfPageView::keyPressEvent(QKeyEvent* event) {
    if (!keyDown(*event))
        QAbstractScrollArea::keyPressEvent(event);
}

bool PdfPageView::mouseDown(QMouseEvent&, double, double) {
    return false;
}

bool PdfPageView::mouseDragged(QMouseEvent&, double, double) {
    return false;
}

bool PdfPageView::mouseUp(QMouseEvent&, double, double) {
    return false;
}

bool PdfPageView::keyDown(QKeyEvent&) {
    return false;
}

void PdfPageView::afterDrawPagePost(QPainter&, int) {}
