// The inner scroll bars, resizing, page navigation through the page scroll
// bar, and the view modes' layout.

#include "pageview/CCVavUdo.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/HorizontalScroll.h"
#include "pageview/VerticalScroll.h"
#include "pageview/WinDisplayCanvas.h"

namespace {

// The outline list's left edge, and the page area's, in the outline mode.
constexpr int kOutlineLeft = 20;
constexpr int kPageAreaBesideOutline = 280;

} // namespace

void CCVavUdo::GestionhScrollBar() {
    if (!WinDisplayCanvas1->HasPagePic())
        return;
    const int over = WinDisplayCanvas1->PagePicSize().width() - WinDisplayCanvas1->width();
    if (over > 0) {
        hScrollBar->show();
        hScrollBar->Maximum = over;
    } else {
        // A page that fits is centred; the bar's offset plays no part.
        hScrollBar->hide();
    }
    hScrollBar->update();
}

void CCVavUdo::GestionvScrollBar() {
    if (!WinDisplayCanvas1->HasPagePic())
        return;
    const int over = WinDisplayCanvas1->PagePicSize().height() - WinDisplayCanvas1->height();
    if (over > 0) {
        vScrollBarInside->show();
        vScrollBarInside->Maximum = over;
    } else {
        // A page that fits starts at the top, never a pixel lower.
        vScrollBarInside->Maximum = 1;
        vScrollBarInside->SetValue(0);
        vScrollBarInside->CalcKnob();
        vScrollBarInside->hide();
        WinDisplayCanvas1->ScrollMeTo(WinDisplayCanvas1->TheLeft(), 0);
    }
    vScrollBarInside->update();
}

void CCVavUdo::hScrollBar_ValueChanged() {
    WinDisplayCanvas1->ScrollMeTo(-static_cast<int>(hScrollBar->Value()),
                                  WinDisplayCanvas1->TheTop());
}

void CCVavUdo::vScrollBarInside_ValueChanged() {
    WinDisplayCanvas1->ScrollMeTo(WinDisplayCanvas1->TheLeft(),
                                  -static_cast<int>(vScrollBarInside->Value()));
}

void CCVavUdo::Event_Resizing() {
    SetLBHeight();
    if (LBTOC->isVisible())
        LBTOC->resize(LBTOC->width(), height());
    GestionvScrollBar();
    GestionhScrollBar();
    // After the canvas grew, neither offset may stay past its bar's end.
    if (hScrollBar->Value() > hScrollBar->Maximum)
        hScrollBar->SetValue(hScrollBar->Maximum);
    if (vScrollBarInside->Value() > vScrollBarInside->Maximum) {
        vScrollBarInside->SetValue(vScrollBarInside->Maximum);
        vScrollBarInside->CalcKnob();
    }
    const int left = hScrollBar->isHidden() ? 0 : -static_cast<int>(hScrollBar->Value());
    const int top = vScrollBarInside->isHidden() ? 0 : -static_cast<int>(vScrollBarInside->Value());
    WinDisplayCanvas1->ScrollMeTo(left, top);
    WinDisplayCanvas1->update();
}

void CCVavUdo::vScrollBar_ValueChanged() {
    const int number = vScrollBar->value();
    if (!doc_ || number < 1 || number > DocPageCount)
        return; // the bar's range before set-up names no page
    MacLoadPage(number - 1);
    GestionNextAndPreviousButton();
    if (ViewNumber == 1)
        LB->selectPage(number - 1); // asks for no page in turn
}

void CCVavUdo::vScrollBar_MouseWheel(int, int, int, int deltaY) {
    // One page per notch event, down for the next page; a turn that is not
    // along the bar moves nothing.
    if (deltaY > 0)
        vScrollBar->setValue(vScrollBar->value() + 1);
    else if (deltaY < 0)
        vScrollBar->setValue(vScrollBar->value() - 1);
}

void CCVavUdo::DisplayPageNumber(int page) {
    if (host_.DisplayPageNumber)
        host_.DisplayPageNumber(page, DocPageCount);
}

bool CCVavUdo::GoToPage(int pageNumber) {
    if (pageNumber < vScrollBar->minimum() || pageNumber > vScrollBar->maximum() ||
        DocPageCount < 1) {
        state_.WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : no page number %1; nothing shown").arg(pageNumber));
        return false;
    }
    vScrollBar->setValue(pageNumber);
    return true;
}

void CCVavUdo::HandleViewMenu(int mode) {
    ViewNumber = mode;
    if (mode < 0 || mode > 2)
        return;
    if (host_.MenuChecked)
        host_.MenuChecked(mode);
    switch (mode) {
    case 0:
        thumbs_->hide(); // which stops the thumbnails under way
        LBTOC->hide();
        ViewMoveObjects(0);
        break;
    case 1:
        LBTOC->hide();
        ThumbNailsShow();
        break;
    case 2:
        thumbs_->hide();
        LBTOC->setGeometry(kOutlineLeft, LBTOC->y(), LBTOC->width(), WinDisplayCanvas1->height());
        LBTOC->show();
        ViewMoveObjects(kPageAreaBesideOutline);
        LBTOC->MacGetTOC(); // the first level again, every entry closed
        break;
    }
}

void CCVavUdo::ViewMoveObjects(int left) {
    applyAnchors();
    const int canvasWidth = width() - vScrollBar->width() - left - 21;
    WinDisplayCanvas1->setGeometry(left, WinDisplayCanvas1->y(), canvasWidth,
                                   WinDisplayCanvas1->height());
    hScrollBar->setGeometry(left + 9, hScrollBar->y(), canvasWidth - 18, hScrollBar->height());
    vScrollBarInside->move(left + canvasWidth + 3, vScrollBarInside->y());
    vScrollBar->move(vScrollBarInside->x() + vScrollBarInside->width() + 5, vScrollBar->y());
    // The canvas changed size: the bars follow the page picture again.
    GestionhScrollBar();
    GestionvScrollBar();
}

void CCVavUdo::ThumbNailsShow() {
    // The column places the page area beside it (thumbnailSizeChanged) as it
    // takes the stored size.
    SetLBHeight();
    thumbs_->ThumbNailsShow();
    if (DocPageCount > 0)
        LB->selectPage(vScrollBar->value() - 1);
}

void CCVavUdo::SetLBHeight() {
    thumbs_->setGeometry(thumbColumnRect());
}
