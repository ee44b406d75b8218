/*
 * Renders single pages through poppler, each on its own detached thread, from one set of bytes
 * shared by every render of a display. A render takes a document from the idle pool, or parses its
 * own when the pool is empty, draws the page and gives the document back. The first take also
 * settles the bytes: the file itself when poppler counts the expected pages, otherwise a copy
 * written by qpdf. The mutex guards that choice and the pool; drawing happens outside it.
 */
#include "platform/pdf/PdfDisplay.h"

#include "platform/pdf/PdfLibrary.h"

#include <poppler-qt6.h>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <stdexcept>
#include <thread>
#include <utility>

namespace platform {

namespace {

// Documents kept for reuse per file; more threads at once load their own.
constexpr size_t kMaxIdleDocuments = 4;
// Larger renders are refused rather than risk exhausting memory.
constexpr double kMaxRenderPixels = 120e6;

// Poppler hands back the payload given to renderToImage, here the job's address as an integer. The
// pointer stays valid because the render thread holds the job until render() has returned.
bool shouldAbortRender(const QVariant& job) {
    return reinterpret_cast<const PdfRenderJob*>(job.value<quintptr>())->shouldStop();
}

Poppler::Page::Rotation popplerRotation(int degrees) {
    switch (degrees) {
    case 90:
        return Poppler::Page::Rotate90;
    case 180:
        return Poppler::Page::Rotate180;
    case 270:
        return Poppler::Page::Rotate270;
    default:
        return Poppler::Page::Rotate0;
    }
}

// The rotation the page already carries, in the same degrees as a request, so that render() can
// subtract one from the other.
int degreesOf(Poppler::Page::Orientation orientation) {
    switch (orientation) {
    case Poppler::Page::Landscape:
        return 90;
    case Poppler::Page::UpsideDown:
        return 180;
    case Poppler::Page::Seascape:
        return 270;
    default:
        return 0;
    }
}

std::unique_ptr<Poppler::Document> loaded(const QByteArray& bytes) {
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::loadFromData(bytes);
    if (doc) {
        doc->setRenderHint(Poppler::Document::Antialiasing);
        doc->setRenderHint(Poppler::Document::TextAntialiasing);
    }
    return doc;
}

} // namespace

// Checks at once instead of on first use. The document parsed for the check goes into the pool, so
// the first render need not parse the bytes again.
std::shared_ptr<PdfDisplay> PdfDisplay::ofFile(const QString& name, QByteArray bytes,
                                               int pageCount) {
    std::unique_ptr<Poppler::Document> doc = loaded(bytes);
    if (!doc || doc->isLocked() || doc->numPages() != pageCount)
        return nullptr;
    std::shared_ptr<PdfDisplay> display(new PdfDisplay);
    display->name_ = name;
    display->pageCount_ = pageCount;
    display->bytes_ = std::move(bytes);
    display->idle_.push_back(std::move(doc));
    return display;
}

// With bytes_ left empty and fileUnchecked_ false, the first prepareBytes() goes straight to
// writing the copy.
std::shared_ptr<PdfDisplay> PdfDisplay::ofWorkingCopy(const QString& name, ReaderOpener openReader,
                                                      std::vector<Page> pages) {
    std::shared_ptr<PdfDisplay> display(new PdfDisplay);
    display->name_ = name;
    display->pageCount_ = static_cast<int>(pages.size());
    display->openReader_ = std::move(openReader);
    display->pages_ = std::move(pages);
    return display;
}

std::shared_ptr<PdfDisplay> PdfDisplay::ofFileOnFirstUse(const QString& name, QByteArray bytes,
                                                         ReaderOpener openReader,
                                                         std::vector<Page> pages) {
    std::shared_ptr<PdfDisplay> display =
        ofWorkingCopy(name, std::move(openReader), std::move(pages));
    // The opener and pages set above stay as the fallback, used only if poppler's check of these
    // bytes fails.
    display->bytes_ = std::move(bytes);
    display->fileUnchecked_ = true;
    return display;
}

// Defined here, where Poppler::Document is complete: the header only declares it, and destroying
// the pool's unique_ptrs needs the full type.
PdfDisplay::~PdfDisplay() = default;

void PdfDisplay::start(std::shared_ptr<PdfDisplay> display, const PdfRenderRequest& request,
                       std::shared_ptr<PdfRenderJob> job) {
    // Detached on purpose: a render stuck inside poppler must not hold up
    // whoever would join it (closing a document, quitting). The thread owns
    // what it uses.
    std::thread([display = std::move(display), request, job = std::move(job)] {
        job->finish(display->render(request, *job));
    }).detach();
}

QByteArray PdfDisplay::writeWorkingCopy() {
    const std::unique_ptr<QPDF> reader = openReader_ ? openReader_() : nullptr;
    if (!reader)
        throw std::runtime_error("the file cannot be read again");
    QPDFPageDocumentHelper helper(*reader);
    helper.pushInheritedAttributesToPage();
    std::vector<QPDFPageObjectHelper> pages = helper.getAllPages();
    // The empty result ends as a failed preparation in prepareBytes(), as the exception above
    // does, but without a log line.
    if (pages.size() != pages_.size())
        return {};
    for (size_t i = 0; i < pages.size(); ++i) {
        QPDFObjectHandle page = pages[i].getObjectHandle();
        const PdfRect& media = pages_[i].mediaBox;
        const PdfRect& shown = pages_[i].displayBox;
        page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(
                                         {media.x0, media.y0, media.x1, media.y1}));
        page.replaceKey("/CropBox", QPDFObjectHandle::newFromRectangle(
                                        {shown.x0, shown.y0, shown.x1, shown.y1}));
        page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(pages_[i].rotation));
    }
    return PdfCopyForPoppler(*reader);
}

// Under mutex_. The file is checked, or the working copy written, on first
// use, once.
bool PdfDisplay::prepareBytes() {
    // The flag is cleared before the check, so whatever its outcome the file is not checked again.
    if (std::exchange(fileUnchecked_, false)) {
        std::unique_ptr<Poppler::Document> doc = loaded(bytes_);
        if (doc && !doc->isLocked() && doc->numPages() == pageCount_) {
            idle_.push_back(std::move(doc));
            openReader_ = nullptr;
            pages_.clear();
            return true;
        }
        // Poppler reads the file otherwise than qpdf: show qpdf's reading,
        // the one that is written.
        bytes_.clear();
    }
    // Settled earlier: either the bytes are there or the one attempt failed.
    if (!bytes_.isEmpty() || failed_)
        return !failed_;
    try {
        bytes_ = writeWorkingCopy();
        std::unique_ptr<Poppler::Document> doc = loaded(bytes_);
        if (doc && doc->numPages() == pageCount_)
            idle_.push_back(std::move(doc));
        else
            bytes_.clear();
    } catch (const std::exception& e) {
        qCWarning(lcPdf) << "Cannot prepare" << name_ << "for display:" << e.what();
        bytes_.clear();
    }
    // Empty bytes stand for failure, and it is final: with the opener dropped below, later calls
    // return false without another try.
    failed_ = bytes_.isEmpty();
    openReader_ = nullptr;
    pages_.clear();
    return !failed_;
}

std::unique_ptr<Poppler::Document> PdfDisplay::take() {
    QByteArray bytes;
    {
        std::scoped_lock lock(mutex_);
        if (!prepareBytes())
            return nullptr;
        if (!idle_.empty()) {
            std::unique_ptr<Poppler::Document> doc = std::move(idle_.back());
            idle_.pop_back();
            return doc;
        }
        // QByteArray shares its data, so this copy is cheap and keeps the bytes alive for parsing
        // after the lock is released.
        bytes = bytes_;
    }
    return loaded(bytes); // outside the lock: parsing may take a while
}

void PdfDisplay::giveBack(std::unique_ptr<Poppler::Document> doc) {
    std::scoped_lock lock(mutex_);
    // A document beyond the limit is destroyed when the call ends.
    if (idle_.size() < kMaxIdleDocuments)
        idle_.push_back(std::move(doc));
}

PdfRenderResult PdfDisplay::render(const PdfRenderRequest& request, PdfRenderJob& job) {
    std::unique_ptr<Poppler::Document> doc = take();
    if (!doc)
        return {};
    std::unique_ptr<Poppler::Page> page = doc->page(request.index);
    if (!page)
        return {};
    const QSizeF size = page->pageSizeF() * request.pixelsPerPoint;
    // A page of 595 x 842 points at 16 pixels per point would need 9520 x 13472, about 128 million
    // pixels, and is refused; at 10 it needs about 50 million and passes.
    if (size.width() * size.height() > kMaxRenderPixels) {
        qCWarning(lcPdf) << "Page" << request.index + 1 << "of" << name_
                         << "is too large to render at" << request.pixelsPerPoint
                         << "pixels per point";
        return {};
    }
    // Poppler applies the page's own rotation itself, so only the difference is asked for. For a
    // page at 90 wanted at 0, 0 - 90 + 360 gives 270; wanted at 270, 540 % 360 gives 180. Adding
    // 360 keeps the remainder from being negative.
    const int turn =
        (PdfNormalisedRotation(request.rotation) - degreesOf(page->orientation()) + 360) % 360;
    const double dpi = 72.0 * request.pixelsPerPoint;
    QImage image = page->renderToImage(dpi, dpi, -1, -1, -1, -1, popplerRotation(turn), nullptr,
                                       nullptr, shouldAbortRender,
                                       QVariant::fromValue(reinterpret_cast<quintptr>(&job)));
    // The page belongs to the document, so it must go first: once given back, the document may be
    // taken by another thread.
    page.reset();
    giveBack(std::move(doc));
    // Tested before the image, since an aborted render can leave one that is only partly drawn.
    if (job.shouldStop()) {
        qCWarning(lcPdf) << "Rendering page" << request.index + 1 << "of" << name_
                         << "took too long; abandoned";
        return {PdfRenderOutcome::TimedOut, {}};
    }
    if (image.isNull())
        return {};
    return {PdfRenderOutcome::Rendered, std::move(image)};
}

} // namespace platform
