/*
 * Builds the page thumbnails, shows them in the list and lays the canvas out beside it.
 * GetThumbNails starts a numbered run of the thumbnail thread for the pages whose ThumbPic entry
 * is null; pageRendered stores the labelled thumbnail and starts ThumbTimer, whose action moves
 * the bar, repaints the row and resumes the thread. buildEnded passes to ThumbEndTimer, which
 * hides the bar and restores the list's height. Signals of an earlier run are known by their
 * number and dropped. The slider's value sets the thumbnail size, so changing it rebuilds them
 * all.
 */
#include "pageview/CCPdfWin.h"

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "pageview/CustomScrollBar.h"
#include "pageview/HorizontalScroll.h"
#include "pageview/VerticalScroll.h"
#include "pageview/WinDisplayCanvas.h"
#include "pageview/WinThumbThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QTimer>

#include <algorithm>

namespace {

// The band under a thumbnail's page that holds its label.
constexpr int kLabelBand = 19;
// The list's top, and the room under it, as laid out.
constexpr int kListTop = 31;
constexpr int kUnderList = 20;
// The row height the hand-over counts visible rows with (the slider's least
// value less 20).
constexpr int kLeastRowHeight = 120;

// The microsecond counter the build is timed with.
double Microseconds() {
    // The clock starts at the first call, so a value means something only as a difference from
    // another one.
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return static_cast<double>(clock.nsecsElapsed()) / 1000.0;
}

} // namespace

QString CCPdfWin::PageLabel(int page) {
    return Strings::kPage() + ' ' + QString::number(page);
}

// A view 808 high gives 808 - 31 - 20 = 757; showProgress takes 19 off that for the bar, leaving
// 738.
int CCPdfWin::fullListHeight() const {
    return height() - kListTop - kUnderList;
}

void CCPdfWin::showProgress() {
    // The bar takes the band under the list while the build runs.
    LB->resize(LB->width(), fullListHeight() - kLabelBand);
    LB->setVisible(true);
    // At least 1, because a QProgressBar whose range is 0 to 0 shows a busy indicator instead of a
    // value.
    ThumbProgressBar->setMaximum(std::max(DocPageCount, 1));
    ThumbProgressBar->setValue(1);
    ThumbProgressBar->show();
}

void CCPdfWin::fillRows() {
    LB->clear();
    for (int i = 0; i < DocPageCount; ++i) {
        LB->addItem(QString());
        // Lets painting and timers go on during a long fill; user input stays out, so no click or
        // key meets a half-filled list.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void CCPdfWin::ThumbNailsShow() {
    showProgress();
    const int p = static_cast<int>(state_.Pref_ThumbNailSliderValue);
    const int s = Slider1->value();
    // With the slider already at the stored width, rows and thumbnails stay as they are: only the
    // layout is redone, and the bar that showProgress brought up goes away again.
    if (p == s) {
        ViewMoveObjects(s + 20);
        ThumbProgressBar->hide();
        LB->resize(LB->width(), fullListHeight());
        return;
    }
    Slider1->setValue(p);
    ViewMoveObjects(p + 20);
    fillRows();
    WinDisplayCanvas1->update();
    // Without clearing, thumbnails already made are kept and only the missing ones are asked for.
    GetThumbNails(0, false);
}

void CCPdfWin::Slider1_ValueChanged() {
    const int v = Slider1->value();
    state_.Pref_ThumbNailSliderValue = v;
    LB->resize(v, LB->height());
    ThumbProgressBar->resize(v, ThumbProgressBar->height());
    // At v = 150 the row is 130 high and the page box 150 x 100; with its 19 pixel label band the
    // thumbnail is 119 high and fits the row. The sizes must be set before ThumbNailsUpdateAll,
    // since ThumbNailBuild reads them.
    rowHeight_ = v - 20;
    ThumbNailWidth = v;
    ThumbNailHeight = v - 50;
    LB->doItemsLayout();
    ViewMoveObjects(v + 20);
    ThumbNailsUpdateAll();
}

void CCPdfWin::ThumbNailsUpdateAll() {
    // showProgress makes the list visible, so a hidden list skips it; its thumbnails are built all
    // the same.
    if (LB->isVisible())
        showProgress();
    fillRows();
    GetThumbNails(1, true);
}

void CCPdfWin::GetThumbNails(int option, bool clear) {
    // The old run is ended before ThumbPic is resized and the list of wanted pages is drawn up
    // from it.
    ThumbNailThread->End();
    ThumbTimer->stop();
    ThumbNailThread->PicOption = option;
    ThumbPic.resize(static_cast<size_t>(std::max(DocPageCount, 0)));
    if (clear)
        std::fill(ThumbPic.begin(), ThumbPic.end(), QImage());
    std::vector<bool> wanted;
    for (const QImage& thumbnail : ThumbPic)
        wanted.push_back(thumbnail.isNull());
    ThumbTime = Microseconds();
    // The new number makes pageRendered, pageDealtWith and buildEnded ignore whatever still
    // arrives from the run before.
    ThumbNailThread->Begin(++run_, QuickPdf::CurrentBackend().OpenForThread(), std::move(wanted));
}

void CCPdfWin::pageRendered(quint64 run, int page, const QImage& picture) {
    // Pages count from 1 and ThumbPic from 0: page 3 fills entry 2.
    if (run != run_ || page < 1 || page > static_cast<int>(ThumbPic.size()))
        return;
    ThumbPic[page - 1] = ThumbNailBuild(picture, PageLabel(page));
    lastRendered_ = page;
    ThumbTimer->start();
}

void CCPdfWin::pageDealtWith(quint64 run, int page) {
    if (run == run_)
        ThumbNailThreadIndice = page;
}

void CCPdfWin::buildEnded(quint64 run) {
    if (run != run_)
        return;
    ThumbTimer->stop();
    ThumbEndTimer->start();
}

void CCPdfWin::ThumbTimer_Action() {
    ThumbProgressBar->setValue(ThumbNailThreadIndice);
    ThumbProgressBar->repaint();
    // The row of the page just drawn, when it can be in sight.
    const int row = lastRendered_ - 1;
    // Counted with the least row height, so it errs towards too many rows: a list 738 high gives
    // 738 / 120 + 1 = 7, and with row 10 on top, rows below 17 are repainted.
    const int visible = LB->height() / kLeastRowHeight + 1;
    const QModelIndex top = LB->indexAt(QPoint(0, 0));
    if (row >= 0 && row < (top.isValid() ? top.row() : 0) + visible)
        LB->update(LB->model()->index(row, 0));
    // A stopped thread leaves at once; the end step follows its last signal.
    ThumbNailThread->Resume();
    ThumbTimer->stop();
}

void CCPdfWin::ThumbEndTimer_Action() {
    ThumbProgressBar->hide();
    ThumbProgressBar->update();
    LB->resize(LB->width(), fullListHeight());
    LB->viewport()->update();
    ThumbNailThread->End();
    // Until here ThumbTime held the start that GetThumbNails noted; from now on it holds the
    // duration in microseconds.
    ThumbTime = Microseconds() - ThumbTime;
    state_.WriteCommandLineDebugLog(QStringLiteral("Corvelle : ThumbNail : ") +
                                    QString::number(ThumbTime, 'f', 0));
}

QImage CCPdfWin::ThumbNailBuild(const QImage& page, const QString& label) const {
    QImage thumbnail(std::max(ThumbNailWidth, 1), std::max(ThumbNailHeight, 1) + kLabelBand,
                     QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    // A page that gave no picture still gets a thumbnail, transparent but for its label. The entry
    // is then no longer null, so a later build without clearing does not ask for that page again.
    if (!page.isNull() && ThumbNailHeight > 0) {
        const QSize box(thumbnail.width(), ThumbNailHeight);
        const QImage scaled = page.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // This painter must be gone before DrawThumbLabel opens its own, as an image takes one
        // painter at a time. In a 150 x 100 box, a 600 x 800 page is scaled to 75 x 100 and drawn
        // at x = 37.
        QPainter g(&thumbnail);
        g.drawImage(
            QPoint((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2),
            scaled);
    }
    DrawThumbLabel(thumbnail, label, ThumbNailHeight + 18);
    return thumbnail;
}

void CCPdfWin::DrawThumbLabel(QImage& thumbnail, const QString& label, int baseline) {
    QPainter g(&thumbnail);
    // Clear mode wipes the old label back to transparent; a normal fill with a transparent colour
    // would leave it there. SourceOver must return before the text is drawn.
    g.setCompositionMode(QPainter::CompositionMode_Clear);
    g.fillRect(QRect(0, thumbnail.height() - kLabelBand, thumbnail.width(), thumbnail.height()),
               Qt::transparent);
    g.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QFont font = g.font();
    font.setPixelSize(11);
    g.setFont(font);
    g.setPen(Qt::black);
    const int width = g.fontMetrics().horizontalAdvance(label);
    g.drawText(QPoint(static_cast<int>((thumbnail.width() - width) * 0.5), baseline), label);
}

void CCPdfWin::ThumbNailUpdate(int index, const QImage& page) {
    if (index < 0 || index >= static_cast<int>(ThumbPic.size()))
        return;
    ThumbPic[index] = ThumbNailBuild(page, PageLabel(index + 1));
    if (LB->isVisible())
        LB->update(LB->model()->index(index, 0));
}

void CCPdfWin::ThumbNailUpdateNumber(int index) {
    // A null entry has no image to draw on; it gets its number when ThumbNailBuild makes it. Only
    // the band is redrawn, so LB_DragReorderRows can renumber moved pages without rendering them.
    if (index < 0 || index >= static_cast<int>(ThumbPic.size()) || ThumbPic[index].isNull())
        return;
    DrawThumbLabel(ThumbPic[index], PageLabel(index + 1), ThumbNailHeight + 18);
    LB->update(LB->model()->index(index, 0));
}

bool CCPdfWin::LB_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int) const {
    if (row < 0 || row >= static_cast<int>(ThumbPic.size()) || ThumbPic[row].isNull())
        return false;
    const QImage& thumbnail = ThumbPic[row];
    g.drawImage(QPoint(cell.left() + (cell.width() - thumbnail.width()) / 2, cell.top()),
                thumbnail);
    return true;
}

void CCPdfWin::LB_Change() {
    const int row = LB->currentRow();
    // Clearing the list can leave no current row, which is -1 and must not reach the page bar. Row
    // 0 is page 1.
    if (ThumbNailLBDoChange && row != -1)
        vScrollBar->setValue(row + 1);
}

void CCPdfWin::ViewMoveObjects(int x) {
    const QWidget* twin = MyWindow.MyWinPdfCC ? MyWindow.MyWinPdfCC() : nullptr;
    const int room = twin ? twin->width() : width();
    QRect canvas = WinDisplayCanvas1->geometry();
    canvas.moveLeft(x);
    // The 21 is the gap of 3, an inner bar 13 wide and the gap of 5. With room 979, a page bar of
    // 16 and x = 180, the canvas is 762 wide, the inner bar stands at 945 and the page bar at 963,
    // ending at 979.
    canvas.setWidth(room - vScrollBar->width() - x - 21);
    WinDisplayCanvas1->setGeometry(canvas);
    hScrollBar->setGeometry(canvas.left() + 9, hScrollBar->y(), canvas.width() - 18,
                            hScrollBar->height());
    vScrollBarInside->move(canvas.left() + canvas.width() + 3, vScrollBarInside->y());
    vScrollBar->move(vScrollBarInside->x() + vScrollBarInside->width() + 5, vScrollBar->y());
}

QImage CCPdfWin::LoadDocSmallPage(int) const {
    return {};
}
