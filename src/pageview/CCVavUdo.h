#pragma once

// The page view of a document window: the page canvas with its two inner
// scroll bars, the page scroll bar (whose value is the number of the page
// shown), the thumbnail column (ThumbNailsPanel: the size slider Slider1, the
// page list LB, the progress bar ThumbProgressBar and the thumbnail thread)
// and the outline list LBTOC, in one of three view modes; and the stamp
// editing on the page (creation, selection, dragging, keys, stamping the
// following pages, rotation) and the annotations' note windows.
//
// The view, its thumbnail column and its outline list read one DocumentModel
// (pages, stamps, thumbnails, undo list, modified flag), and each follows
// its signals; the view asks its host (PageViewHost) for what lives in the
// window. What it needs of the program (preferences, the run log, the
// message sink) comes from the ProgramState it is given. The column and the
// outline list ask for a page (pageChosen); the view shows it through the
// page scroll bar, as every other way of changing the page does.
//
// Invariants once MacInitCC has returned true:
// - vScrollBar runs from 1 to DocPageCount and its value is the number of
//   the page shown; CurrentPage is that page's index, and the page shown is
//   the page that rotation and reloading act on; after pages moved, came or
//   went, the same page stays shown under its new number;
// - LB has DocPageCount rows, row i for page index i (the list follows the
//   model itself);
// - every page index handed in is checked: a bad one does nothing and
//   writes a log line.
//
// Bodies, by concern:
//   CCVavUdo.cpp              controls, layout, set-up (MacInitCC), activation
//   CCVavUdo_Render.cpp       page loading, rendering, zoom
//   CCVavUdo_Navigation.cpp   inner scroll bars, resizing, page navigation,
//                             view modes and the columns' places
//   CCVavUdo_Paint.cpp        painting the stamps, the mouse and the keys
//   CCVavUdo_Stamps.cpp       stamp creation, stamping the following pages,
//                             page rotation
//   CCVavUdo_Annotations.cpp  annotations, note windows, text runs

#include "document/DocumentStamping.h"
#include "pageview/EdgeLocks.h"
#include "pageview/LB.h"
#include "pageview/LBTOC.h"
#include "pageview/MacPdfAnnotation.h"
#include "pageview/PageRenderer.h"
#include "pageview/PageViewHost.h"
#include "pageview/PageZoom.h"
#include "pageview/StampMouseController.h"
#include "pageview/ThumbNailsPanel.h"
#include "platform/RowSharedImage.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class CustomPic;
class CustomScrollBar;
class DocumentModel;
class HorizontalScroll;
class QProgressBar;
class QSlider;
class VerticalScroll;
class WinDisplayCanvas;
struct ProgramState;

namespace platform {
struct PdfRenderResult;
}

class CCVavUdo : public QWidget {
    Q_OBJECT

public:
    // The container's design size; controls anchored to an edge follow it.
    static constexpr QSize kDesignSize{979, 808};

    CCVavUdo(ProgramState& state, QWidget* parent = nullptr);
    ~CCVavUdo() override;

    // --- Set-up (CCVavUdo.cpp)
    // The document shown and the host's callbacks: the window's part,
    // before MacInitCC. The model must outlive the view or be replaced here.
    void setDocument(DocumentModel* model, PageViewHost host = {});
    DocumentModel* document() const { return doc_; }
    // Sets the view up for the document: resolution, rows, page range, the
    // first page shown. False, with nothing changed, without a document.
    bool MacInitCC();

    // --- Controls. LB, Slider1 and ThumbProgressBar belong to the thumbnail
    // column; they are its parts, named here as the view's.
    WinDisplayCanvas* WinDisplayCanvas1 = nullptr;
    HorizontalScroll* hScrollBar = nullptr;
    VerticalScroll* vScrollBarInside = nullptr;
    ::LB* LB = nullptr;
    QProgressBar* ThumbProgressBar = nullptr;
    ::LBTOC* LBTOC = nullptr;
    CustomScrollBar* vScrollBar = nullptr;
    QSlider* Slider1 = nullptr;
    ThumbNailsPanel* ThumbNails() const { return thumbs_; }
    ThreadThumbBuild* ThumbNailThread() const { return thumbs_->thumbNailThread(); }

    // --- State shared by the page view's parts
    int DocPageCount = 0;
    int DocDPI = 0;
    double DPIFactor = 0;
    int ViewNumber = 0;
    // The thumbnail box, which follows the size slider.
    int ThumbNailWidth() const { return thumbs_->sizes().ThumbNailWidth(); }
    int ThumbNailHeight() const { return thumbs_->sizes().ThumbNailHeight(); }
    // The page number (from 1) of the page stamping the following pages
    // starts from; the command line sets it.
    int MacCurrentPage = 0;
    int DeltawAnnot = 80;
    std::vector<MacPdfAnnotation> MacAnnotationOnPage;
    std::vector<TextInPage> TEXT_TextinPage;

    // The index of the page shown; -1 before the first page.
    int CurrentPage() const { return shownIndex_; }
    int SelectedPic() const { return mouse_ ? mouse_->SelectedPic() : -1; }

    // --- Rendering and zoom (CCVavUdo_Render.cpp)
    void MacLoadPage(int index, double factor = 0);
    double ScaleFactor() const { return mScaleFactor; }
    // Zooms to x, 0.1 to 10 (both accepted); outside, nothing changes. The
    // page point under the canvas's centre stays there.
    void SetScaleFactor(double x);
    // The page's place on the canvas and the zoom, for hit tests.
    CanvasPlacement placement() const;
    // A canvas point as a point of the page shown.
    QPointF PagePointAt(QPoint canvas) const;
    // How long the view waits for a page's render before it shows the page
    // as being rendered, and when it gives the render up.
    void setRenderWaits(const pageview::RenderWaits& waits) { renderer_->setWaits(waits); }

    // --- Thumbnails: the thumbnail column's. A thumbnail shows its page as
    // displayed with its stamps; the column makes it again by itself when
    // the page's stamps or rotation change, so nothing needs to hand one in.
    void GetThumbNails(int option, bool clear) { thumbs_->GetThumbNails(option, clear); }
    void ThumbNailsUpdateAll() { thumbs_->ThumbNailsUpdateAll(); }
    void ThumbNailUpdate(int index, const QImage& pageRender) {
        thumbs_->ThumbNailUpdate(index, pageRender);
    }
    void MacThumbNailUpdate(int index) { thumbs_->MacThumbNailUpdate(index); }
    void ThumbNailUpdateNumber(int index) { thumbs_->ThumbNailUpdateNumber(index); }
    QImage ThumbPic(int index) const { return thumbs_->ThumbPic(index); }
    QImage ThumbNailBuild(const QImage& pageImage, const QString& label) const {
        return ::ThumbNailBuild(pageImage, label, thumbs_->sizes());
    }

    // --- Scrolling, resizing, navigation, view modes (CCVavUdo_Navigation.cpp)
    void GestionhScrollBar();
    void GestionvScrollBar();
    void DisplayPageNumber(int page);
    void GestionNextAndPreviousButton() {}
    void HandleViewMenu(int mode);
    void ViewMoveObjects(int left);
    void ThumbNailsShow();
    void SetLBHeight();
    // Goes to page number n (from 1), as the window's page field does; a
    // number outside the document changes nothing.
    bool GoToPage(int pageNumber);

    // --- Stamps (CCVavUdo_Stamps.cpp)
    // Places a new stamp of the current preset on page `PageIndex`: at
    // `GivenRect` (points, copied) when given, else with its corner at the
    // canvas point (X, Y) of a page drawn at (OriginX, OriginY). The new
    // stamp's rectangle, or nothing (a message said why) when the page does
    // not exist or the preset could not be composed.
    // `ready`, when not null, is the stamp's picture composed beforehand.
    std::optional<QRectF> CreateNewPic_Sub(int X, int Y, int PageIndex, int OriginX, int OriginY,
                                           const std::optional<QRectF>& GivenRect, qint64 Multiple,
                                           const platform::RowSharedImage& ready = {});
    // The same, recorded for undo, advancing the counter and marking the
    // document modified.
    std::optional<QRectF> CreateNewPic(int X, int Y, int PageIndex, int OriginX, int OriginY,
                                       const std::optional<QRectF>& GivenRect, qint64 Multiple);
    // Before a stamp of the current preset is placed: a counter that another
    // run (a command-line run) stored past the preset's own goes on from
    // there, so that its numbers are never printed again here; the counter
    // field shows it.
    void FollowStoredCounter();
    // Places a new stamp of the current preset on page `PageIndex` of the
    // document, centred on `point` (page points from the shown page's top
    // left, no zoom) or at `GivenRect` (copied) when given, with `position`
    // as its stamping position; alone (group 0) and tied to no preset (ID
    // 0), so that counters and renumbering pass it by. Nothing is turned for
    // the page's rotation, recorded for undo or marked modified. The new
    // stamp's rectangle, or nothing (a message said why) when the page does
    // not exist or the preset could not be composed.
    std::optional<QRectF> MacCreateNewPic_Sub(int PageIndex, QPointF point,
                                              const std::optional<QRectF>& GivenRect,
                                              const QString& position);
    // The same at the preferences' stamping position, recorded for undo,
    // advancing the counter and marking the document modified.
    std::optional<QRectF> MacCreateNewPic(int PageIndex, QPointF point,
                                          const std::optional<QRectF>& GivenRect);
    // Stamps every page from MacCurrentPage to the last as one new group,
    // modelled on the last stamp of the last stamped page; with progress
    // unless `silent`.
    void DuplicateStamps(bool silent);
    // Turns the page shown a quarter turn clockwise and re-places its stamps.
    void RotatePage();
    bool IsPageRotated() const { return false; }

    // --- Editing input (CCVavUdo_Paint.cpp)
    void Event_KeyDown(int key, Qt::KeyboardModifiers modifiers);

    // --- Annotations (CCVavUdo_Annotations.cpp)
    void MacAnnotationsGet(int index);
    int MacAnnotationClicInside(int x, int y) const;
    void MacAnnotationSetOnePos(MacPdfAnnotation& annotation, int n);
    void AnnotationsClose();
    int TEXT_ClicInside(int x, int y) const;

signals:
    // The page at `index` is on the canvas (rendered, or marked as one that
    // could not be drawn).
    void pageShown(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The thumbnail column's top-left corner, and the room left under it.
    static constexpr QPoint kThumbColumnAt{20, 7};
    static constexpr int kBelowThumbColumn = 19;

    // CCVavUdo.cpp
    void CreateControls();
    void place(QWidget* widget, QRect design, Qt::Edges edges);
    void applyAnchors();
    void createColumns();
    QRect thumbColumnRect() const;
    void connectModel();
    void Event_Activate();
    void followPages();
    // CCVavUdo_Render.cpp
    pageview::PageZoom zoomOf(int index) const;
    void SetThePic(const platform::PdfRenderResult& result);
    void renderArrived(quint64 id, const platform::PdfRenderResult& result);
    void keepCentre(QPointF pagePoint);
    // CCVavUdo_Navigation.cpp
    void hScrollBar_ValueChanged();
    void vScrollBarInside_ValueChanged();
    void vScrollBar_ValueChanged();
    void vScrollBar_MouseWheel(int x, int y, int deltaX, int deltaY);
    void Event_Resizing();
    // CCVavUdo_Paint.cpp
    void WinDisplayCanvas1_Paint(QPainter& g);
    void WinDisplayCanvas1_MouseDown(QPoint at, Qt::KeyboardModifiers modifiers);
    void WinDisplayCanvas1_MouseDrag(QPoint at);
    void WinDisplayCanvas1_MouseUp(QPoint at);
    void WinDisplayCanvas1_MouseWheel(int x, int y, int deltaX, int deltaY);
    void removeSelected();
    void moveSelected(double dx, double dy);
    // CCVavUdo_Stamps.cpp
    // A stamp of the current preset, composed and filled from it, placed
    // nowhere yet; null (after the message) when the page `PageIndex` does not
    // exist or the preset could not be composed.
    std::shared_ptr<CustomPic> ComposedStamp(int PageIndex,
                                             const platform::RowSharedImage& ready = {});
    // Records the last stamp of page `PageIndex`, placed at `rect`, for
    // undo; advances the counter and marks the document modified.
    void RecordNewStamp(int PageIndex, const QRectF& rect);
    // Where a stamp made at view point (X, Y) goes: the given rectangle, or
    // one of the composed picture's size there, kept on its page.
    DocumentStamping::Where clickedRect(int X, int Y, int PageIndex, int OriginX, int OriginY,
                                        const std::optional<QRectF>& GivenRect) const;
    QRectF replacedAfterRotation(const CustomPic& stamp, int index, QSizeF before) const;
    // CCVavUdo_Annotations.cpp
    void openNote(int index);

    ProgramState& state_;
    DocumentModel* doc_ = nullptr;
    PageViewHost host_;
    std::unique_ptr<StampMouseController> mouse_;
    pageview::PageRenderer* renderer_ = nullptr;
    ThumbNailsPanel* thumbs_ = nullptr;
    EdgeLocks locks_{kDesignSize};
    double mScaleFactor = 1.0;
    int shownIndex_ = -1;
    quint64 shownId_ = 0;
    std::vector<QMetaObject::Connection> modelConnections_;
};
