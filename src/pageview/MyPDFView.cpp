// Set-up, stamp creation, the mouse and the keys of the page view that edits
// stamps directly.

#include "pageview/MyPDFView.h"

#include "common/ProgramState.h"
#include "common/SoundUtil.h"
#include "document/DocumentModel.h"
#include "document/DocumentStampCommands.h"
#include "pageview/StampCreation.h"
#include "pageview/StampPainter.h"

#include <QKeyEvent>
#include <QMouseEvent>

MyPDFView::MyPDFView(ProgramState& state, QWidget* parent) : PdfPageView(parent), state_(state) {}

MyPDFView::~MyPDFView() = default;

void MyPDFView::setDocument(DocumentModel* model, PageViewHost host) {
    host_ = std::move(host);
    PdfPageView::setDocument(model);
}

void MyPDFView::documentReplaced() {
    // Nothing of the document before stays: not its drag, not its notes.
    mouse_.reset();
    notes_.clear();
    if (document())
        mouse_ = std::make_unique<StampMouseController>(*document());
}

CanvasPlacement MyPDFView::placementOf(int pageIndex) const {
    return {pageRect(pageIndex).topLeft().toPoint(), scale()};
}

QPointF MyPDFView::ConvertThePoint(int x, int y, int pageIndex) const {
    return convertPointToPage(QPointF(x, y), pageIndex);
}

int MyPDFView::CliclinsidePic(int pageIndex, QPointF point) const {
    const PicturesToDraw* stamps = document() ? document()->stamps(pageIndex) : nullptr;
    if (!stamps)
        return -1;
    // The page frame is a canvas at the page's corner at one pixel a point.
    return pageview::StampAt(*stamps,
                             QPoint(static_cast<int>(point.x()), static_cast<int>(point.y())),
                             QPoint(0, 0), 1.0);
}

std::optional<QRectF> MyPDFView::CreateNewPic_Sub(int pageIndex, QPointF point,
                                                  const std::optional<QRectF>& rect) {
    if (!document()) {
        state_.WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : CreateNewPic_Sub : no document; nothing placed"));
        return std::nullopt;
    }
    // No stamping position: the stamp is placed by hand.
    return StampCreation(state_, *document(), host_.ShowCounter)
        .PlaceCentred(pageIndex, point, rect, QString());
}

std::optional<QRectF> MyPDFView::CreateNewPic(int pageIndex, QPointF point,
                                              const std::optional<QRectF>& rect) {
    if (!document())
        return CreateNewPic_Sub(pageIndex, point, rect);
    StampCreation creation(state_, *document(), host_.ShowCounter);
    creation.FollowStoredCounter();
    const auto placed = CreateNewPic_Sub(pageIndex, point, rect);
    if (placed)
        creation.Record(pageIndex, *placed);
    return placed;
}

// ---- The mouse

bool MyPDFView::mouseDown(QMouseEvent& event, double x, double y) {
    return Event_mouseDown(event, x, y);
}

bool MyPDFView::mouseDragged(QMouseEvent& event, double x, double y) {
    return Event_mouseDragged(event, x, y);
}

bool MyPDFView::mouseUp(QMouseEvent& event, double x, double y) {
    return Event_mouseUp(event, x, y);
}

bool MyPDFView::Event_mouseDown(QMouseEvent& event, double x, double y) {
    const int page = pageForPoint(QPointF(x, y));
    if (!mouse_ || page < 0)
        return false;  // beside every page
    makeCurrent(page); // the page clicked is the page worked on
    const QPoint at(static_cast<int>(x), static_cast<int>(y));
    const QPointF point = ConvertThePoint(at.x(), at.y(), page);
    if (HandleAnnot(page, point))
        return false;
    LastX = point.x();
    LastY = point.y();
    // Command is Ctrl here, read from the event itself.
    const bool control = event.modifiers().testFlag(Qt::ControlModifier);
    if (mouse_->press(page, at, placementOf(page), control) ==
        StampMouseController::Press::CreateHere) {
        if (CreateNewPic(page, point))
            SoundUtil::PlaySound(false, state_);
    }
    layoutDocumentView();
    return true;
}

bool MyPDFView::Event_mouseDragged(QMouseEvent&, double x, double y) {
    const int page = currentPage();
    // Only the stamp the press selected, while it is on the page worked on.
    if (!mouse_ || page < 0 || mouse_->DraggedPage() != document()->idAt(page))
        return false;
    const QPoint at(static_cast<int>(x), static_cast<int>(y));
    if (!mouse_->drag(at, placementOf(page)))
        return false;
    const QPointF point = ConvertThePoint(at.x(), at.y(), page);
    LastX = point.x();
    LastY = point.y();
    window()->setCursor(Qt::ClosedHandCursor);
    layoutDocumentView();
    return true;
}

bool MyPDFView::Event_mouseUp(QMouseEvent&, double x, double y) {
    window()->setCursor(Qt::ArrowCursor);
    if (mouse_)
        mouse_->release(QPoint(static_cast<int>(x), static_cast<int>(y)));
    return false;
}

// ---- The keys

bool MyPDFView::keyDown(QKeyEvent& event) {
    return Event_keyDown(event);
}

bool MyPDFView::Event_keyDown(QKeyEvent& event) {
    if (!document())
        return false;
    const double step = event.modifiers().testFlag(Qt::ShiftModifier) ? 10 : 1;
    // The frame is the displayed page's, so an arrow moves a stamp its own
    // way on the screen whatever the page's rotation.
    switch (event.key()) {
    case Qt::Key_Left:
        MoveSelectedStamps(*document(), -step, 0);
        break;
    case Qt::Key_Right:
        MoveSelectedStamps(*document(), step, 0);
        break;
    case Qt::Key_Up:
        MoveSelectedStamps(*document(), 0, -step);
        break;
    case Qt::Key_Down:
        MoveSelectedStamps(*document(), 0, step);
        break;
    case Qt::Key_Backspace:
        removeSelected();
        break;
    default:
        break; // every other key is taken and changes nothing
    }
    layoutDocumentView();
    return true;
}

void MyPDFView::removeSelected() {
    // Removed as they stand: the stamps that remain keep their numbers.
    ClearSelectedStamps(*document(), {}, [this](int, int) {
        if (host_.HandleStampAnSplitWIndow)
            host_.HandleStampAnSplitWIndow(false); // refreshes an open one only
    });
}
