#pragma once

// The renders of the page view: a small cache of recent page renders and the
// one render in progress. A page whose render is cached, or renders within a
// short wait, is there at once (request() gives it); a slower one goes on off
// the interface thread and arrives through `rendered`, or as a failure when
// it passes the render time limit. Asking for another page drops the result
// of the one asked before.
//
// A render is keyed by the page's stable id, its rotation and its
// resolution, so a turned page is rendered again and a page that moved keeps
// its render.

#include "platform/pdf/PdfRender.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class PdfPage;
}

namespace pageview {

// How long the interface thread waits for a render before it shows the page
// as being rendered and lets the render arrive later.
inline constexpr int kQuickRenderMs = 250;

// The two waits of a page's render: the short one on the interface thread,
// and the limit past which the render is given up (the page then shows as
// one that could not be drawn).
struct RenderWaits {
    int quickMs = kQuickRenderMs;
    int limitMs = platform::kPdfRenderTimeLimitMs;
};

class PageRenderer : public QObject {
    Q_OBJECT

public:
    struct Request {
        quint64 id = 0;
        int rotation = 0;
        double pixelsPerPoint = 1;
    };

    explicit PageRenderer(QObject* parent = nullptr);
    ~PageRenderer() override;

    // The render of `page` for `request`: from the cache, or rendered now
    // when that is quick; nothing when it is still being rendered (then
    // `rendered` follows, once).
    std::optional<platform::PdfRenderResult> request(const Request& request,
                                                     const platform::PdfPage& page);
    void setWaits(const RenderWaits& waits) { waits_ = waits; }
    // Drops the render in progress: nothing arrives for it.
    void cancel();
    // Drops every cached render of page `id`.
    void forget(quint64 id);
    bool isRendering() const { return job_ != nullptr; }

signals:
    void rendered(quint64 id, const platform::PdfRenderResult& result);

private:
    static QString keyOf(const Request& request);
    void keep(const Request& request, const platform::PdfRenderResult& result);
    void arrived(quint64 generation, const Request& request,
                 const platform::PdfRenderResult& result);

    // About three pages at 200 dpi, in kilobytes.
    QCache<QString, QImage> cache_{48 * 1024};
    std::shared_ptr<platform::PdfRenderJob> job_;
    quint64 generation_ = 0;
    RenderWaits waits_;
};

} // namespace pageview
