/*
 * A page is a light view of one page of a shared `PdfSource`: boxes and rendering come from the
 * source, while the rotation is the page's own. The constructor copies the geometry it needs, and
 * each render passes the current rotation on, so turning one page leaves others of the same source
 * alone. Index and label depend on `document_` and are empty or -1 without it.
 */
#include "platform/pdf/PdfPage.h"

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfSource.h"

namespace platform {

// `source` must not be null: its geometry is read at once.
PdfPage::PdfPage(std::shared_ptr<PdfSource> source, int sourceIndex)
    : source_(std::move(source)), sourceIndex_(sourceIndex) {
    const auto& geometry = source_->geometry(sourceIndex_);
    // The first box is the media box.
    mediaBox_ = geometry.boxes[0];
    displayBox_ = geometry.displayBox;
    rotation_ = geometry.rotation;
}

PdfPage::~PdfPage() = default;

int PdfPage::index() const {
    return document_ ? document_->indexOf(this) : -1;
}

PdfRect PdfPage::box(PdfBox which) const {
    return source_->geometry(sourceIndex_).boxes.at(static_cast<size_t>(which));
}

bool PdfPage::hasBox(PdfBox which) const {
    return source_->geometry(sourceIndex_).given.at(static_cast<size_t>(which));
}

int PdfPage::displayWidth() const {
    // The cast drops the fraction: a width of 595.9 gives 595.
    return static_cast<int>(displayBox_.width());
}

int PdfPage::displayHeight() const {
    return static_cast<int>(displayBox_.height());
}

int PdfPage::mediaWidth() const {
    return static_cast<int>(mediaBox_.width());
}

int PdfPage::mediaHeight() const {
    return static_cast<int>(mediaBox_.height());
}

void PdfPage::setRotation(int degrees) {
    rotation_ = PdfNormalisedRotation(degrees);
}

QString PdfPage::label() const {
    const int i = index();
    // An index of 0 or more implies that `document_` is set, so it can be used here.
    return i < 0 ? QString() : document_->pageLabel(i);
}

QImage PdfPage::render(double pixelsPerPoint) const {
    return source_->render(sourceIndex_, rotation_, pixelsPerPoint);
}

std::shared_ptr<PdfRenderJob> PdfPage::startRender(double pixelsPerPoint) const {
    return source_->startRender(sourceIndex_, rotation_, pixelsPerPoint);
}

std::shared_ptr<PdfRenderJob> PdfPage::renderAsync(double pixelsPerPoint, QObject* context,
                                                   PdfRenderDone done,
                                                   const PdfRenderOptions& options) const {
    return source_->renderAsync(sourceIndex_, rotation_, pixelsPerPoint, context, std::move(done),
                                options);
}

std::unique_ptr<PdfPage> PdfPage::copy() const {
    auto page = std::make_unique<PdfPage>(source_, sourceIndex_);
    // The constructor starts from the file's rotation, so a turn made since has to be carried
    // over. `document_` stays null, so the copy's index is -1.
    page->rotation_ = rotation_;
    return page;
}

} // namespace platform
