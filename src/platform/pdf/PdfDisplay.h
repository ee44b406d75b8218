#pragma once

// What poppler shows of one opened file: its bytes (the file as read at
// opening, or a working copy that qpdf writes: see PdfSource.h) and a small
// pool of poppler documents over them, one per render thread at a time
// (poppler documents must not be shared between threads). Render threads
// hold the display, so it lives as long as the last of them.

#include "platform/pdf/PdfGeometry.h"
#include "platform/pdf/PdfRender.h"

#include <qpdf/QPDF.hh>

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Poppler {
class Document;
}

namespace platform {

struct PdfRenderRequest {
    int index = 0;
    int rotation = 0; // wanted display rotation
    double pixelsPerPoint = 1;
};

class PdfDisplay {
public:
    struct Page {
        PdfRect mediaBox;
        PdfRect displayBox; // written as the crop box
        int rotation = 0;
    };

    // Shows `bytes`, the file as read; null when poppler does not see the
    // `pageCount` pages qpdf sees.
    static std::shared_ptr<PdfDisplay> ofFile(const QString& name, QByteArray bytes, int pageCount);
    // Opens the reader a working copy is written from.
    using ReaderOpener = std::function<std::unique_ptr<QPDF>()>;
    // Shows `bytes`, the file as read, when first used: poppler is asked
    // then (a document never shown does not parse the file twice), and when
    // it does not see the pages qpdf sees, a working copy of the reader
    // `openReader` gives is shown instead (see ofWorkingCopy).
    static std::shared_ptr<PdfDisplay> ofFileOnFirstUse(const QString& name, QByteArray bytes,
                                                        ReaderOpener openReader,
                                                        std::vector<Page> pages);
    // Shows a copy of the reader that `openReader` gives, opened and written
    // on first use (a document never shown, a command-line run's, never
    // holds a second reader of its file), each page with its boxes and
    // rotation as given.
    static std::shared_ptr<PdfDisplay> ofWorkingCopy(const QString& name, ReaderOpener openReader,
                                                     std::vector<Page> pages);
    ~PdfDisplay();

    // Starts rendering on a detached thread; the result goes to `job`.
    static void start(std::shared_ptr<PdfDisplay> display, const PdfRenderRequest& request,
                      std::shared_ptr<PdfRenderJob> job);

private:
    PdfDisplay() = default;
    PdfRenderResult render(const PdfRenderRequest& request, PdfRenderJob& job);
    std::unique_ptr<Poppler::Document> take();
    void giveBack(std::unique_ptr<Poppler::Document> doc);
    bool prepareBytes(); // under mutex_
    QByteArray writeWorkingCopy();

    QString name_; // for the log
    int pageCount_ = 0;
    std::mutex mutex_;
    QByteArray bytes_;           // under mutex_
    ReaderOpener openReader_;    // under mutex_, until written
    std::vector<Page> pages_;    // under mutex_, until written
    bool failed_ = false;        // under mutex_
    bool fileUnchecked_ = false; // under mutex_: bytes_ is the file, poppler not asked yet
    std::vector<std::unique_ptr<Poppler::Document>> idle_; // under mutex_
};

} // namespace platform
