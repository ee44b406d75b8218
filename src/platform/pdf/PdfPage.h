#pragma once

// One page of a PdfDocument: its boxes, its rotation, its label and its
// rendering. The page is shown, stamped and printed in its displayed box
// (the crop box clipped to the media box, PdfDisplayBox), as every viewer
// shows it; it is written with every box of its source.
//
// Threads: render() and renderAsync() may be called from any thread (each
// render runs on a thread of its own with its own poppler document);
// everything else belongs to the thread that owns the document.

#include "platform/pdf/PdfGeometry.h"
#include "platform/pdf/PdfRender.h"

#include <QImage>
#include <QString>

#include <memory>

class QObject;

namespace platform {

class PdfDocument;
class PdfSource;

class PdfPage {
public:
    // A page of `source` at `sourceIndex` (0-based), with the geometry read
    // from the file. Made by PdfDocument; callers get pages from it.
    PdfPage(std::shared_ptr<PdfSource> source, int sourceIndex);
    ~PdfPage();
    PdfPage(const PdfPage&) = delete;
    PdfPage& operator=(const PdfPage&) = delete;

    // The page's index in its document, -1 once removed from it.
    int index() const;
    // The document the page belongs to, null once removed.
    PdfDocument* document() const { return document_; }

    // The media box, corners normalised, origin kept (it need not be 0,0).
    PdfRect mediaBox() const { return mediaBox_; }
    // Any of the five boxes, with the fallbacks of the PDF reference.
    PdfRect box(PdfBox which) const;
    // True when the page names that box itself (a usable one); false when
    // box() gives its fallback.
    bool hasBox(PdfBox which) const;
    // Width and height of the media box with the fraction dropped.
    int mediaWidth() const;
    int mediaHeight() const;

    // The displayed box: what is shown, stamped and printed. Stamp
    // rectangles are measured from its displayed top-left corner.
    PdfRect displayBox() const { return displayBox_; }
    // Its width and height with the fraction dropped, unrotated, as the
    // stamp placement takes them.
    int displayWidth() const;
    int displayHeight() const;

    // The clockwise display rotation: 0, 90, 180 or 270, inherited /Rotate
    // honoured and odd values normalised (-90 is 270, 450 is 90).
    int rotation() const { return rotation_; }
    // Turns the page to `degrees` (normalised as above); the rendering and
    // the written page follow.
    void setRotation(int degrees);
    // The displayed box's size as displayed (width and height exchanged for
    // 90 and 270).
    QSizeF displayedSize() const { return PdfDisplayedSize(displayBox_, rotation_); }

    // The page's label in its document ("iv", "A-3", or "1", "2"… when the
    // document has no labels); empty once removed.
    QString label() const;

    // The page's displayed box as displayed (rotation applied), white background,
    // at `pixelsPerPoint` (1 = 72 dpi). A null image when the page cannot be
    // rendered. Pixels outside the page's own content stay white.
    // Waits for the render, up to the render time limit (PdfRender.h): for
    // worker threads and command-line runs, never the interface thread.
    QImage render(double pixelsPerPoint) const;
    // The render started, its job given at once: a worker thread waits for
    // it (PdfRenderJob::wait) and another thread may abandon it
    // (PdfRenderJob::cancel), which releases the waiter at once. For workers
    // that render many pages and must stop promptly when told to.
    std::shared_ptr<PdfRenderJob> startRender(double pixelsPerPoint) const;
    // The same without waiting: returns at once, and `done` runs later on
    // the interface thread, once, with the image, a failure, or TimedOut
    // when the render passed `options.timeLimitMs` (it is then abandoned).
    // Nothing is delivered once the job is cancelled or `context` (an
    // object of the interface thread) is destroyed. The page, its document
    // and the job may be dropped at any time: nothing waits for the render.
    std::shared_ptr<PdfRenderJob> renderAsync(double pixelsPerPoint, QObject* context,
                                              PdfRenderDone done,
                                              const PdfRenderOptions& options = {}) const;

    // A new page, not in any document, showing the same source page with the
    // same rotation: what PdfDocument::insertPage takes.
    std::unique_ptr<PdfPage> copy() const;

    // What the writer and the renderer need: where the page comes from.
    const std::shared_ptr<PdfSource>& source() const { return source_; }
    int sourceIndex() const { return sourceIndex_; }

private:
    friend class PdfDocument;

    std::shared_ptr<PdfSource> source_;
    int sourceIndex_ = 0;
    PdfRect mediaBox_;
    PdfRect displayBox_;
    int rotation_ = 0;
    PdfDocument* document_ = nullptr;
};

} // namespace platform
