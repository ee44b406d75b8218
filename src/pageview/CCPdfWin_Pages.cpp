#include "pageview/CCPdfWin.h"

#include "common/PicUtility.h"
#include "model/CustomPic.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/HorizontalScroll.h"
#include "pageview/VerticalScroll.h"
#include "pageview/WinDisplayCanvas.h"
#include "pageview/WinThumbThread.h"
#include "platform/quickpdf/QuickPdf.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QPainter>

#include <algorithm>

bool CCPdfWin::LB_DragReorderRows(int newRow) {
    const int old = LB->currentRow();
    const int count = static_cast<int>(ThumbPic.size());
    // Both places are checked before anything moves: a page, its stamps, its
    // label and its thumbnail move together or not at all.
    if (old < 0 || old >= count || newRow < 0 || newRow >= count)
        return false;
    // A build in progress drew from the pages as they were; it starts again
    // after the move for the thumbnails still missing.
    const bool building = ThumbNailThread->isRunning();
    if (building)
        ThumbNailThread->End();
    const bool moved = QuickPdf::QPDFSelectPage(QuickPdf::InstanceID, old + 1) != 0 &&
                       QuickPdf::QPdfMovePage(newRow + 1) != 0;
    if (moved) {
        QImage taken = std::move(ThumbPic[old]);
        if (newRow < old)
            std::move_backward(ThumbPic.begin() + newRow, ThumbPic.begin() + old,
                               ThumbPic.begin() + old + 1);
        else if (newRow > old)
            std::move(ThumbPic.begin() + old + 1, ThumbPic.begin() + newRow + 1,
                      ThumbPic.begin() + old);
        ThumbPic[newRow] = std::move(taken);
        for (int i = std::min(old, newRow); i <= std::max(old, newRow); ++i)
            ThumbNailUpdateNumber(i);
    }
    if (building)
        GetThumbNails(ThumbNailThread->PicOption, false);
    if (!moved)
        return false;
    LB->setCurrentRow(newRow);
    if (MyWindow.SetDocIsModified)
        MyWindow.SetDocIsModified(true);
    return true;
}

std::shared_ptr<CustomPic> CCPdfWin::ResizeCustomPic(const CustomPic& source, int width, int height,
                                                     bool keepRatio) const {
    // The scale rule of the stamp picture is ResizeImage's: one factor from
    // the longer side, or the size as given.
    const QImage resized =
        PicUtility::ResizeImage(source.Picture.toImage(), width, height, keepRatio);
    auto copy = std::make_shared<CustomPic>();
    copy->Picture = resized;
    // The copy's own rectangle: moving one stamp never moves the other.
    copy->TheRect = source.TheRect;
    copy->IsSelected = source.IsSelected;
    return copy;
}

void CCPdfWin::TEXT_GetRect(const TextInPage& run, int, double& left, double& top, double& width,
                            double& height) const {
    const double xs[] = {run.BottomLeftBoundX, run.TopLeftBoundX, run.TopRightBoundX,
                         run.BottomRightBoundX};
    const double ys[] = {run.BottomLeftBoundY, run.TopLeftBoundY, run.TopRightBoundY,
                         run.BottomRightBoundY};
    const auto [minX, maxX] = std::minmax_element(std::begin(xs), std::end(xs));
    const auto [minY, maxY] = std::minmax_element(std::begin(ys), std::end(ys));
    left = *minX;
    top = *minY;
    width = *maxX - *minX;
    height = *maxY - *minY;
}

int CCPdfWin::TEXT_ClicInside(int x, int y) const {
    const int rotation = QuickPdf::QPdfPageRotation();
    for (size_t i = 0; i < TEXT_TextinPage.size(); ++i) {
        double left = 0, top = 0, width = 0, height = 0;
        TEXT_GetRect(TEXT_TextinPage[i], rotation, left, top, width, height);
        left -= WinDisplayCanvas1->XPagePic();
        top -= WinDisplayCanvas1->YPagePic();
        if (left <= x && x <= left + width && top <= y && y <= top + height)
            return static_cast<int>(i);
    }
    return -1;
}

void CCPdfWin::SetScaleFactor(double f) {
    if (f < 0.1 || f > 10)
        return;
    const QImage& original = WinDisplayCanvas1->OriginalPagePic();
    const QImage shown = original.isNull()
                             ? QImage()
                             : PicUtility::ResizeImage(
                                   original, static_cast<qint64>(original.width() * DPIFactor * f),
                                   static_cast<qint64>(original.height() * DPIFactor * f), true);
    WinDisplayCanvas1->SetPagePictures(original, shown);
    mScaleFactor = f;
    GestionhScrollBar();
    GestionvScrollBar();
    if (vScrollBarInside->isVisible())
        vScrollBarInside->CalcValue();
    if (hScrollBar->isVisible())
        hScrollBar->CalcValue();
    WinDisplayCanvas1->update();
}

bool CCPdfWin::vScrollBar_MouseWheel(int, int, int, int deltaY) {
    // A turn without a vertical step (a sideways wheel) leaves the page.
    if (deltaY >= 1)
        vScrollBar->setValue(vScrollBar->value() + 1);
    else if (deltaY <= -1)
        vScrollBar->setValue(vScrollBar->value() - 1);
    return false;
}

void CCPdfWin::Event_Activate() {
    if (LB->isVisible())
        LB->viewport()->update();
}

bool CCPdfWin::WinDisplayCanvas1_MouseDown(int, int) {
    // Claims the press, so the drag and the release come here too.
    return true;
}
