#pragma once

// Rendering that never makes its caller wait on poppler for long.
//
// A render runs on a thread of its own, with a poppler document of its own
// (taken from a small pool per file), and is bounded by a time limit. The
// caller gets a PdfRenderJob at once; the result comes back once: the image,
// a failure, or TimedOut when the limit passed first. A render past its
// limit is abandoned, not waited for: poppler is told to stop where it
// checks, and where it does not (a single giant drawing) the thread finishes
// on its own and its result is dropped. Nothing ever joins a render thread,
// so closing a document or quitting never waits for one.

#include <QImage>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

namespace platform {

// Past this, a render is abandoned: a hostile or broken page must not hang
// the program.
constexpr int kPdfRenderTimeLimitMs = 20000;

enum class PdfRenderOutcome {
    Rendered,  // the image is the page
    Failed,    // the page cannot be drawn (or is too large to draw)
    TimedOut,  // the limit passed first; the render was abandoned
    Cancelled, // the caller cancelled it
};

struct PdfRenderResult {
    PdfRenderOutcome outcome = PdfRenderOutcome::Failed;
    QImage image; // set when Rendered
};

struct PdfRenderOptions {
    int timeLimitMs = kPdfRenderTimeLimitMs;
};

using PdfRenderDone = std::function<void(const PdfRenderResult&)>;

// One render request, shared by the caller and the render thread. The first
// result set wins: a late image after a time-out is dropped.
class PdfRenderJob {
public:
    // `onFinish` runs once, on the thread that finishes the job (the render
    // thread, or the one that times it out or cancels it).
    explicit PdfRenderJob(PdfRenderDone onFinish = {}) : onFinish_(std::move(onFinish)) {}

    // Abandons the render: no result is delivered.
    void cancel() { finish({PdfRenderOutcome::Cancelled, {}}); }
    bool isFinished() const;
    // Waits at most `ms` for the result; then the render is abandoned and the
    // result is TimedOut. For worker threads and command-line runs only: the
    // interface thread uses PdfPage::renderAsync.
    PdfRenderResult wait(int ms);
    // Waits at most `ms` for the result and gives it, or nothing when the
    // render is still going on; unlike wait(), the render is not abandoned.
    // For the interface thread's short wait on a render that is usually
    // quick, so that a quick page shows at once.
    std::optional<PdfRenderResult> waitFor(int ms);

    // For the PDF layer. Sets the result unless one is set; true when this
    // call set it.
    bool finish(PdfRenderResult result);
    // True once finished (abandoned) or past the deadline: poppler's signal
    // to stop.
    bool shouldStop() const;
    void setDeadline(qint64 msSinceEpoch) { deadline_ = msSinceEpoch; }

private:
    mutable std::mutex mutex_;
    std::condition_variable finished_;
    std::optional<PdfRenderResult> result_; // under mutex_
    std::atomic<bool> done_{false};
    std::atomic<qint64> deadline_{0};
    PdfRenderDone onFinish_;
};

} // namespace platform
