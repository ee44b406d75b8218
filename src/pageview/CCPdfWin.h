#pragma once

// The twin page view: a container of the same controls as the document
// window's page view (CCVavUdo), over the page library module QuickPdf
// instead of our document model. The program creates none; the document
// window keeps a null MyWinPdfCC. It works once a real library backend is
// installed (document/WinPdfLibrary), which tests do.
//
// What it does: a thumbnail column (the size slider Slider1, the list LB of
// one blank row per page painting its thumbnail, a progress bar, and the
// thread ThumbNailThread that draws pages through the library), page moves by
// dragging a row, the outline list LBTOC (filled when a row opens), the zoom
// of the page picture, and the page scroll bar. The host sets DocPageCount,
// DPIFactor, the canvas's page picture and MyWindow; nothing here assigns
// them.
//
// Threads: the thumbnail thread renders one page at a time with a library
// backend of its own and hands each page over by a queued signal; it then
// waits until ThumbTimer lets it go on (or stops it), so it is never more
// than one page ahead of the list. Thumbnails are made and stored on the
// interface thread only.
//
// Bodies: CCPdfWin.cpp (controls, layout, events), CCPdfWin_Thumbnails.cpp,
// CCPdfWin_Outline.cpp, CCPdfWin_Pages.cpp (page moves, zoom, wheel, stamp
// copy, text hit test), CCPdfWin_Empty.cpp (the operations that do nothing
// here).

#include "pageview/EdgeLocks.h"
#include "pageview/MacPdfAnnotation.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CustomPic;
class CustomScrollBar;
class HorizontalScroll;
class QListWidget;
class QPainter;
class QProcess;
class QProgressBar;
class QSlider;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class VerticalScroll;
class WinDisplayCanvas;
class WinThumbThread;
struct ProgramState;

class CCPdfWin : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kDesignSize{979, 808};

    // What the view asks of its document window; an empty hook is a window
    // that is not there.
    struct Window {
        // The window's modified mark (wMain.DocIsModified).
        std::function<void(bool)> SetDocIsModified;
        // The window's twin view (wMain.MyWinPdfCC), whose width is the room
        // of the page area; null when the window has none.
        std::function<const QWidget*()> MyWinPdfCC;
    };

    explicit CCPdfWin(ProgramState& state, QWidget* parent = nullptr);
    ~CCPdfWin() override;

    // --- Controls
    WinDisplayCanvas* WinDisplayCanvas1 = nullptr;
    HorizontalScroll* hScrollBar = nullptr;
    VerticalScroll* vScrollBarInside = nullptr;
    QListWidget* LB = nullptr;
    WinThumbThread* ThumbNailThread = nullptr;
    QProgressBar* ThumbProgressBar = nullptr;
    QTimer* ThumbTimer = nullptr;
    QTimer* ThumbEndTimer = nullptr;
    QTreeWidget* LBTOC = nullptr;
    CustomScrollBar* vScrollBar = nullptr;
    QSlider* Slider1 = nullptr;

    // --- Properties (those marked unused are read by nothing here)
    int DocId = 0; // unused
    Window MyWindow;
    int DocPageCount = 0;
    int DocOptions = 0;               // unused
    int DocDPI = 0;                   // unused
    std::vector<QImage> PIcPageArray; // unused
    double LastX = 0;                 // unused
    double LastY = 0;                 // unused
    int SelectedPic = 0;              // unused
    int CurrentPage = 0;              // unused
    std::vector<int> PageHeight;      // unused
    int DocHeight = 0;                // unused
    int DocMaxWidth = 0;              // unused
    std::vector<double> ZoomFactors;  // unused
    QProcess* PrintShell = nullptr;   // unused
    // The resolution factor applied with the zoom; 0 gives a 1 x 1 picture.
    double DPIFactor = 0;
    std::vector<MacPdfAnnotation> AnnotationsOnPage; // unused
    int DeltawAnnot = 80;                            // unused
    // The text runs of the page shown, in page-picture coordinates.
    std::vector<TextInPage> TEXT_TextinPage;
    int FirstX = 0; // unused
    int FirstY = 0; // unused
    // The thumbnail of page n at n - 1; a null picture is not made yet.
    std::vector<QImage> ThumbPic;
    // Microseconds: the build's start, then its length.
    double ThumbTime = 0;
    bool ThumbNailLBDoChange = true;
    int ViewNumber = 0;      // unused
    int LBDropObjectPos = 0; // unused
    int ThumbNailHeight = 90;
    int ThumbNailWidth = 90;
    int ThumbLBWidth = 140; // unused
    // The last page the build has dealt with (rendered, skipped or empty).
    int ThumbNailThreadIndice = 0;
    std::vector<QImage> ThumbPicNew; // unused

    // --- Zoom (CCPdfWin_Pages.cpp)
    double ScaleFactor() const { return mScaleFactor; }
    // 0.1 to 10 (both accepted); outside, ignored.
    void SetScaleFactor(double f);

    // --- Thumbnails (CCPdfWin_Thumbnails.cpp)
    void ThumbNailsShow();
    void ThumbNailsUpdateAll();
    void ThumbNailUpdate(int index, const QImage& page);
    void ThumbNailUpdateNumber(int index);
    void ViewMoveObjects(int x);
    // Sizes ThumbPic to the pages (clearing it with `clear`), ends a build
    // still going and starts one with the render option `option`.
    void GetThumbNails(int option, bool clear);
    // The page picture scaled into the thumbnail box, with `label` centred in
    // the 19-pixel band under it.
    QImage ThumbNailBuild(const QImage& page, const QString& label) const;
    // Clears the label band of `thumbnail` and draws `label` in it, centred,
    // its baseline at `baseline`.
    static void DrawThumbLabel(QImage& thumbnail, const QString& label, int baseline);
    // Nothing: the list's rows are drawn from ThumbPic.
    QImage LoadDocSmallPage(int page) const;
    void Slider1_ValueChanged();
    void LB_Change();
    // Draws ThumbPic(row) into the cell; true when there was one.
    bool LB_CellBackgroundPaint(QPainter& g, const QRect& cell, int row, int column) const;
    void ThumbTimer_Action();
    void ThumbEndTimer_Action();
    // The row height that the slider sets.
    int RowHeight() const { return rowHeight_; }

    // --- Outline (CCPdfWin_Outline.cpp)
    void OutLineGet();
    void OutlineGetChild(int entry, QTreeWidgetItem* row);
    void LBTOC_ExpandRow(QTreeWidgetItem* row);
    bool LBTOC_CellClick(QTreeWidgetItem* row, int column);

    // --- Page moves, stamps, text, wheel, activation (CCPdfWin_Pages.cpp)
    // Moves the page of the selected row so that it is at row `newRow`.
    bool LB_DragReorderRows(int newRow);
    std::shared_ptr<CustomPic> ResizeCustomPic(const CustomPic& source, int width, int height,
                                               bool keepRatio) const;
    int TEXT_ClicInside(int x, int y) const;
    // The run's bounding box in page-picture coordinates (its corners are
    // already turned with the page).
    void TEXT_GetRect(const TextInPage& run, int rotation, double& left, double& top, double& width,
                      double& height) const;
    bool vScrollBar_MouseWheel(int x, int y, int deltaX, int deltaY);
    void Event_Activate();
    bool WinDisplayCanvas1_MouseDown(int x, int y);
    bool IsEventImplemented(const QString& name) const;

    // --- Operations that do nothing here (CCPdfWin_Empty.cpp)
    bool WinDisplayCanvas1_MouseWheel(int x, int y, int deltaX, int deltaY);
    void WinDisplayCanvas1_MouseUp(int x, int y);
    void WinDisplayCanvas1_MouseDrag(int x, int y);
    void WinDisplayCanvas1_MouseMove(int x, int y);
    void WinDisplayCanvas1_Paint(QPainter& g);
    void hScrollBar_ValueChanged(int value);
    void vScrollBarInside_ValueChanged(int value);
    void vScrollBar_ValueChanged();
    void vScrollBar_MouseEnter();
    void vScrollBar_MouseExit();
    bool LB_DragOver(int x, int y);
    void LB_DropObject();
    void LB_Open();
    void Event_Close();
    bool Event_KeyDown(const QString& key);
    void Event_Resizing();
    bool InitWinCC_Normal();
    bool IsPageRotated() const;
    QImage GetPageRange(int first, int last) const;
    QImage GetPageRangeMBS(int first, int last) const;
    void LoadDocPage(int page);
    QImage LoadDocPagePicture(int page) const;
    void DisplayPageNumber(int page);
    void ReLoadDocPage(int page);
    void SetTheScrollbars(int value);
    void SetThePic(const QImage& picture);
    void PrintFIleWin();
    void GestionNextAndPreviousButton();
    void GestionhScrollBar();
    void GestionvScrollBar();
    void DefineZoomFactors();
    void RotatePage();
    void RotatePage1();
    void HandleViewMenu(int mode);
    int ClicInsidePic(int x, int y, int page) const;
    QRectF CreateNewPic_Sub(int a, int b, int c, int d, int e, const QRectF& rect, int f) const;
    void CreateNewPic(int a, int b, int c, int d, int e, const QRectF& rect, int f);
    void DuplicateStamps(bool all);
    QString SaveFileWin(const QString& file);
    // Printing through another program: nothing here.
    void PrintPdfWithExternalProgram(const QString& file, bool silent);
    QString QPdf_DefineCustomPrinter(QWidget* printDialog) const;
    void AnnotationsGet(int page);
    void AnnotationsClose();
    void AnnotationsSetPos();
    void AnnotationSetOnePos(const MacPdfAnnotation& annotation, int n);
    int AnnotationsClicInside(int x, int y) const;
    int AnnotationsMouseOver(int x, int y) const;
    void AnnotationsFrame(QPainter& g);
    void AnnotationsHide();
    void AnnotationsRotate(int rotation);
    QRectF AnnotationGetRect(const MacPdfAnnotation& annotation, int n) const;
    void AnnotationsCreateWindow();
    void KeyBoardTrapForShortcuts(const QString& key);
    void TEXT_GetText();
    void TEXT_FrameText(QPainter& g);
    void TEXT_GetTextBound();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // CCPdfWin.cpp
    void CreateControls();
    void createPageArea();
    void createThumbnailColumn();
    void createOutline();
    // CCPdfWin_Thumbnails.cpp
    void fillRows();
    // The list's whole height, and its height while the bar shows under it.
    int fullListHeight() const;
    void showProgress();
    void endBuild();
    void pageRendered(quint64 run, int page, const QImage& picture);
    void pageDealtWith(quint64 run, int page);
    void buildEnded(quint64 run);
    static QString PageLabel(int page);

    ProgramState& state_;
    EdgeLocks locks_{kDesignSize};
    double mScaleFactor = 1.0;
    int rowHeight_ = 120;
    int mLeft = 0;         // unused
    quint64 run_ = 0;      // the build in progress; earlier builds' pages are dropped
    int lastRendered_ = 0; // the page the last hand-over brought
};
