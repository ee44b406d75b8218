/*
 * Hands out page images from a cache, or runs one render at a time and waits briefly for it. Each
 * render captures the value of generation_ at its start, and raising that counter makes a late
 * delivery void. Quick and late results both pass through keep, so either can serve the next
 * request.
 */
#include "pageview/PageRenderer.h"

#include "platform/pdf/PdfPage.h"

namespace pageview {

PageRenderer::PageRenderer(QObject* parent) : QObject(parent) {}

PageRenderer::~PageRenderer() {
    cancel();
}

QString PageRenderer::keyOf(const Request& request) {
    return QStringLiteral("%1/%2/%3")
        .arg(request.id)
        .arg(request.rotation)
        .arg(request.pixelsPerPoint, 0, 'g', 10);
}

std::optional<platform::PdfRenderResult> PageRenderer::request(const Request& request,
                                                               const platform::PdfPage& page) {
    // Comes before the cache lookup, so that an older render cannot arrive after a cached page is
    // returned.
    cancel();
    if (const QImage* cached = cache_.object(keyOf(request)))
        return platform::PdfRenderResult{platform::PdfRenderOutcome::Rendered, *cached};
    const quint64 generation = ++generation_;
    job_ = page.renderAsync(request.pixelsPerPoint, this,
                            [this, generation, request](const platform::PdfRenderResult& result) {
                                arrived(generation, request, result);
                            },
                            {waits_.limitMs});
    if (auto quick = job_->waitFor(waits_.quickMs)) {
        // Taken here: the delivery that follows finds its generation gone.
        ++generation_;
        // With generation_ at 4, cancel makes it 5, the render captures 6 and this makes it 7, so
        // arrived(6) returns early.
        job_.reset();
        keep(request, *quick);
        return quick;
    }
    return std::nullopt;
}

void PageRenderer::cancel() {
    ++generation_;
    if (job_)
        job_->cancel();
    job_.reset();
}

void PageRenderer::forget(quint64 id) {
    // The slash keeps page 1 from matching the keys of page 12.
    const QString prefix = QStringLiteral("%1/").arg(id);
    for (const QString& key : cache_.keys()) {
        if (key.startsWith(prefix))
            cache_.remove(key);
    }
}

void PageRenderer::keep(const Request& request, const platform::PdfRenderResult& result) {
    if (result.outcome != platform::PdfRenderOutcome::Rendered || result.image.isNull())
        return;
    // Rounded up so that no image costs 0: 1,000,000 bytes count as 977.
    const qsizetype kb = result.image.sizeInBytes() / 1024 + 1;
    cache_.insert(keyOf(request), new QImage(result.image), kb);
}

void PageRenderer::arrived(quint64 generation, const Request& request,
                           const platform::PdfRenderResult& result) {
    if (generation != generation_)
        return; // a page asked for before the one shown now
    // Cleared before the signal, since a slot may call request() and start a new job.
    job_.reset();
    keep(request, result);
    emit rendered(request.id, result);
}

} // namespace pageview
