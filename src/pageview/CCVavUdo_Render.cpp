// Loading a page, its render and the zoom.

#include "pageview/CCVavUdo.h"

#include "common/ProgramState.h"
#include "controls/AlertModule.h"
#include "document/DocumentModel.h"
#include "pageview/HorizontalScroll.h"
#include "pageview/PageRenderer.h"
#include "pageview/VerticalScroll.h"
#include "pageview/WinDisplayCanvas.h"

#include <algorithm>

using pageview::PageZoom;
using platform::PdfRenderOutcome;
using platform::PdfRenderResult;

// Brings a page onto the canvas and keeps its zoom and scroll position consistent. MacLoadPage
// records which page is shown and asks the renderer for pixels: a result at hand goes straight to
// SetThePic, otherwise an empty page holds the place until renderArrived delivers one. Canvas
// size, page offset and scale all come from zoomOf and placement, which read mScaleFactor, so a
// zoom change must save the centre point first, then set the factor, then update the bars, and
// scroll last.
pageview::PageZoom CCVavUdo::zoomOf(int index) const {
    PageZoom zoom;
    zoom.points = doc_->page(index)->displayedSize();
    zoom.DPIFactor = DPIFactor > 0 ? DPIFactor : 72.0 / pageview::kDefaultDocDPI;
    zoom.scale = mScaleFactor;
    return zoom;
}

void CCVavUdo::MacLoadPage(int index, double factor) {
    // A factor of 0 stands for no change of resolution and counts as 1.
    if (factor == 0)
        factor = 1;
    state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : MacLoadPage : %1").arg(index));
    if (!doc_ || !doc_->isValidIndex(index)) {
        state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : MacLoadPage : MyPage is nil"));
        return;
    }
    state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : Before MacAnnotationsGet"));
    MacAnnotationsGet(index);
    shownIndex_ = index;
    // The id names the page itself and the index its place; renderArrived needs both to judge a
    // late result.
    shownId_ = doc_->idAt(index);
    const auto page = doc_->page(index);
    // The factor raises the render resolution, not the zoom: 2 doubles DocDPI until kMaxDocDPI
    // caps it, and a fraction is cut off.
    const int dpi = static_cast<int>(std::min<double>(DocDPI * factor, pageview::kMaxDocDPI));
    const double ppp = pageview::RenderPixelsPerPoint(page->displayedSize(), dpi);
    if (AlertModule::IsSilent()) {
        // A silent run (the command line) shows nothing: the page has its
        // place, no pixels are rendered for it.
        WinDisplayCanvas1->SetPage({}, WinDisplayCanvas::PageState::Rendering, zoomOf(index));
        GestionhScrollBar();
        GestionvScrollBar();
    } else if (auto result = renderer_->request({shownId_, page->rotation(), ppp}, *page)) {
        SetThePic(*result);
    } else {
        // The page's place at once; its pixels when the render arrives.
        WinDisplayCanvas1->SetPage({}, WinDisplayCanvas::PageState::Rendering, zoomOf(index));
        GestionhScrollBar();
        GestionvScrollBar();
    }
    DisplayPageNumber(index + 1);
}

void CCVavUdo::renderArrived(quint64 id, const PdfRenderResult& result) {
    // A result is dropped if another page has been loaded since the request, or if the page no
    // longer stands at the index it was shown at.
    if (doc_ && id == shownId_ && doc_->indexOf(id) == shownIndex_)
        SetThePic(result);
}

void CCVavUdo::SetThePic(const PdfRenderResult& result) {
    const bool drawn = result.outcome == PdfRenderOutcome::Rendered && !result.image.isNull();
    if (!drawn)
        state_.WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : MacLoadPage : page %1 could not be drawn").arg(shownIndex_));
    // A failed render still gets the page's zoom, so the page keeps its size on the canvas and the
    // bars can be set as usual.
    WinDisplayCanvas1->SetPage(drawn ? result.image : QImage(),
                               drawn ? WinDisplayCanvas::PageState::Rendered
                                     : WinDisplayCanvas::PageState::Failed,
                               zoomOf(shownIndex_));
    // A new page keeps the inner bars' knobs: each bar derives its value
    // from its knob for the new page's size.
    GestionhScrollBar();
    GestionvScrollBar();
    if (!vScrollBarInside->isHidden())
        vScrollBarInside->CalcValue();
    if (!hScrollBar->isHidden())
        hScrollBar->CalcValue();
    // Sent once a result is in, drawn or failed; a load that is still waiting, or a silent one,
    // does not reach this.
    emit pageShown(shownIndex_);
}

CanvasPlacement CCVavUdo::placement() const {
    return {QPoint(WinDisplayCanvas1->XPagePic(), WinDisplayCanvas1->YPagePic()), mScaleFactor};
}

QPointF CCVavUdo::PagePointAt(QPoint canvas) const {
    const CanvasPlacement place = placement();
    // Undoes the placement: canvas x 120 with the page's origin at 20 and scale 2 gives page x 50.
    return QPointF(canvas - place.origin) / place.scale;
}

void CCVavUdo::SetScaleFactor(double x) {
    if (x < pageview::kMinScale || x > pageview::kMaxScale)
        return;
    const QPoint centre(WinDisplayCanvas1->width() / 2, WinDisplayCanvas1->height() / 2);
    // Must be read before mScaleFactor changes, because placement() pairs the canvas origin with
    // the current factor.
    const QPointF kept = PagePointAt(centre);
    mScaleFactor = x;
    if (!doc_ || !doc_->isValidIndex(shownIndex_) || !WinDisplayCanvas1->HasPagePic())
        return; // the factor holds for the page loaded next
    WinDisplayCanvas1->SetZoom(zoomOf(shownIndex_));
    GestionhScrollBar();
    GestionvScrollBar();
    keepCentre(kept);
    WinDisplayCanvas1->update();
}

void CCVavUdo::keepCentre(QPointF pagePoint) {
    // The scroll offsets that put `pagePoint` back under the canvas's
    // centre, within each bar's range. A page that fits is centred instead.
    const int offset = zoomOf(shownIndex_).pageOffset();
    auto wanted = [&](double canvasSide, double pageCoord, int maximum) {
        // With a canvas side of 400, offset 10, scale 2 and page coordinate 300, v is 1 + 10 - 200
        // + 600 = 411; a bar whose Maximum is 350 holds it at 350. The callers' bars are visible
        // ones, whose Maximum was just set above zero, so the clamp's bounds are in order.
        const double v = 1 + offset - canvasSide / 2 + pageCoord * mScaleFactor;
        return std::clamp(v, 0.0, static_cast<double>(maximum));
    };
    int left = WinDisplayCanvas1->TheLeft();
    int top = WinDisplayCanvas1->TheTop();
    if (!hScrollBar->isHidden()) {
        const double v = wanted(WinDisplayCanvas1->width(), pagePoint.x(), hScrollBar->Maximum);
        hScrollBar->SetValue(v);
        left = -static_cast<int>(v);
    }
    if (!vScrollBarInside->isHidden()) {
        const double v =
            wanted(WinDisplayCanvas1->height(), pagePoint.y(), vScrollBarInside->Maximum);
        vScrollBarInside->SetValue(v);
        vScrollBarInside->CalcKnob();
        top = -static_cast<int>(v);
    }
    // An axis whose bar is hidden keeps the offset it had; the other gets the new one, negative
    // because scrolling forward moves the page back.
    WinDisplayCanvas1->ScrollMeTo(left, top);
}
