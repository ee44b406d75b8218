// The page view's controls, their layout, its set-up for a document and its
// activation.

#include "pageview/CCVavUdo.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "document/DocumentStamping.h"
#include "document/UndoManager.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/HorizontalScroll.h"
#include "pageview/PageRenderer.h"
#include "pageview/VerticalScroll.h"
#include "pageview/WinDisplayCanvas.h"

#include <QEvent>
#include <QResizeEvent>
#include <QSignalBlocker>

namespace {

constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

} // namespace

CCVavUdo::CCVavUdo(ProgramState& state, QWidget* parent)
    : QWidget(parent), state_(state), renderer_(new pageview::PageRenderer(this)) {
    setFocusPolicy(Qt::NoFocus);
    resize(kDesignSize);
    CreateControls();
    connect(renderer_, &pageview::PageRenderer::rendered, this, &CCVavUdo::renderArrived);
}

CCVavUdo::~CCVavUdo() {
    if (doc_)
        doc_->TheUndoManager().StampBroughtBack = nullptr;
    AnnotationsClose();
}

void CCVavUdo::place(QWidget* widget, QRect design, Qt::Edges edges) {
    locks_.Place(widget, design, edges);
}

void CCVavUdo::CreateControls() {
    WinDisplayCanvas1 = new WinDisplayCanvas(this);
    place(WinDisplayCanvas1, {180, 1, 762, 785}, kAllEdges);
    connect(WinDisplayCanvas1, &WinDisplayCanvas::Paint, this, &CCVavUdo::WinDisplayCanvas1_Paint);
    connect(WinDisplayCanvas1, &WinDisplayCanvas::MouseDown, this,
            &CCVavUdo::WinDisplayCanvas1_MouseDown);
    connect(WinDisplayCanvas1, &WinDisplayCanvas::MouseDrag, this,
            &CCVavUdo::WinDisplayCanvas1_MouseDrag);
    connect(WinDisplayCanvas1, &WinDisplayCanvas::MouseUp, this,
            &CCVavUdo::WinDisplayCanvas1_MouseUp);
    connect(WinDisplayCanvas1, &WinDisplayCanvas::MouseWheel, this,
            &CCVavUdo::WinDisplayCanvas1_MouseWheel);
    connect(WinDisplayCanvas1, &WinDisplayCanvas::KeyDown, this,
            [this](QKeyEvent* e) { Event_KeyDown(e->key(), e->modifiers()); });

    hScrollBar = new HorizontalScroll(this);
    hScrollBar->Style = 1;
    place(hScrollBar, {189, 790, 744, 12}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    connect(hScrollBar, &HorizontalScroll::ValueChanged, this, &CCVavUdo::hScrollBar_ValueChanged);

    vScrollBarInside = new VerticalScroll(this);
    vScrollBarInside->Style = 1;
    place(vScrollBarInside, {945, 14, 13, 767}, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    connect(vScrollBarInside, &VerticalScroll::ValueChanged, this,
            &CCVavUdo::vScrollBarInside_ValueChanged);

    vScrollBar = new CustomScrollBar(Qt::Vertical, this);
    vScrollBar->setRange(0, 100);
    vScrollBar->setSingleStep(1);
    vScrollBar->setPageStep(20);
    vScrollBar->setTracking(true);
    vScrollBar->setFocusPolicy(Qt::StrongFocus);
    place(vScrollBar, {963, 0, 16, 787}, Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    connect(vScrollBar, &CustomScrollBar::ValueChanged, this, &CCVavUdo::vScrollBar_ValueChanged);
    connect(vScrollBar, &CustomScrollBar::MouseWheel, this, &CCVavUdo::vScrollBar_MouseWheel);

    createColumns();
}

void CCVavUdo::createColumns() {
    // The thumbnail column: the slider on top (20, 7), the list under it
    // (20, 32, 140 x 735), the progress bar at the bottom (20, 769). Its
    // width follows the slider and its height the view (SetLBHeight), so it
    // takes no anchors.
    thumbs_ = new ThumbNailsPanel(state_, this);
    thumbs_->setGeometry(thumbColumnRect());
    LB = thumbs_->lb();
    Slider1 = thumbs_->slider();
    ThumbProgressBar = thumbs_->progressBar();
    connect(thumbs_, &ThumbNailsPanel::pageChosen, vScrollBar, &QAbstractSlider::setValue);
    connect(thumbs_, &ThumbNailsPanel::thumbnailSizeChanged, this,
            [this](int width) { ViewMoveObjects(width + 20); });

    // Beyond the right edge until the outline mode brings it in.
    LBTOC = new ::LBTOC(this);
    LBTOC->setObjectName(QStringLiteral("LBTOC"));
    place(LBTOC, {1009, 1, 250, 785}, Qt::LeftEdge | Qt::TopEdge);
    connect(LBTOC, &::LBTOC::pageChosen, vScrollBar, &QAbstractSlider::setValue);
}

QRect CCVavUdo::thumbColumnRect() const {
    const int width = thumbs_->width();
    return {kThumbColumnAt, QSize(width, height() - kThumbColumnAt.y() - kBelowThumbColumn)};
}

void CCVavUdo::setDocument(DocumentModel* model, PageViewHost host) {
    for (const auto& c : modelConnections_)
        disconnect(c);
    modelConnections_.clear();
    if (doc_)
        doc_->TheUndoManager().StampBroughtBack = nullptr;
    AnnotationsClose();
    renderer_->cancel();
    doc_ = model;
    host_ = std::move(host);
    mouse_ = model ? std::make_unique<StampMouseController>(*model) : nullptr;
    shownIndex_ = -1;
    shownId_ = 0;
    // The lists follow the model first, so that the page shown is found
    // among their rows when the view follows it.
    LB->setPasswordPrompt(host_.AskPassword);
    thumbs_->setDocument(model);
    LBTOC->setDocument(model);
    if (doc_) {
        connectModel();
        // A stamp that undo or redo brings back shows its number once, and
        // the counter moves on past it; the counter field shows it.
        doc_->TheUndoManager().StampBroughtBack = [this](int page,
                                                         const std::shared_ptr<CustomPic>& stamp) {
            return DocumentStamping(state_, *doc_).StampBroughtBack(page, stamp);
        };
    }
}

void CCVavUdo::connectModel() {
    auto onPage = [this](PageId id) {
        if (id == shownId_)
            WinDisplayCanvas1->update();
    };
    modelConnections_.push_back(connect(doc_, &DocumentModel::stampsChanged, this, onPage));
    modelConnections_.push_back(
        connect(doc_, &DocumentModel::pagesMoved, this, [this](int, int) { followPages(); }));
    modelConnections_.push_back(
        connect(doc_, &DocumentModel::pagesInserted, this, [this](int, int) { followPages(); }));
    modelConnections_.push_back(
        connect(doc_, &DocumentModel::pageRemoved, this, [this](int, PageId) { followPages(); }));
    // The counter field shows the current preset's counter as stamping, undo
    // and redo leave it.
    modelConnections_.push_back(connect(
        doc_, &DocumentModel::counterChanged, this, [this](qint64 presetId, qint64 counter) {
            const auto& current = StampyModule_Shared::TheCurrentStamp;
            if (current && current->ID == presetId && host_.ShowCounter)
                host_.ShowCounter(counter);
        }));
    modelConnections_.push_back(connect(doc_, &DocumentModel::destroyed, this, [this] {
        doc_ = nullptr;
        mouse_.reset();
    }));
}

bool CCVavUdo::MacInitCC() {
    if (!doc_)
        return false;
    applyAnchors();
    DocDPI = pageview::SafeDocDPI(state_.Pref_DocDPI);
    DPIFactor = 72.0 / DocDPI;
    DocPageCount = doc_->pageCount();
    if (DocPageCount < 1) {
        state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : MacInitCC : no page"));
        return false;
    }
    {
        // The first page is loaded below, once, whatever the bar reports.
        const QSignalBlocker block(vScrollBar);
        vScrollBar->setMinimum(1);
        vScrollBar->setMaximum(DocPageCount);
        vScrollBar->setTracking(true);
        vScrollBar->setSingleStep(1);
        vScrollBar->setPageStep(1);
        vScrollBar->setValue(1);
    }
    vScrollBar->OldValue = 1;
    MacLoadPage(0);
    return true;
}

void CCVavUdo::followPages() {
    // After pages moved, came or went, the page shown stays shown, under
    // its new number; when it went, its neighbour is shown.
    DocPageCount = doc_->pageCount();
    int index = doc_->indexOf(shownId_);
    if (index < 0)
        index = qBound(0, shownIndex_, DocPageCount - 1);
    {
        const QSignalBlocker block(vScrollBar);
        vScrollBar->setMaximum(qMax(1, DocPageCount));
        vScrollBar->setValue(index + 1);
    }
    vScrollBar->OldValue = index + 1;
    MacLoadPage(index);
    if (ViewNumber == 1)
        LB->selectPage(index);
}

void CCVavUdo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyAnchors();
    Event_Resizing();
}

void CCVavUdo::applyAnchors() {
    // A hidden container takes a new size at once and hears of it only when
    // it is shown: the anchors follow the size whenever it is looked at.
    locks_.Follow(size());
}

void CCVavUdo::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}

void CCVavUdo::Event_Activate() {
    if (!thumbs_->isVisible())
        return;
    LB->viewport()->update();
    SetLBHeight();
    WinDisplayCanvas1->setFocus();
}
