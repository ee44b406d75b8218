/*
 * Settles a render job at most once: finish() stores the first result under the mutex for the
 * waits to read, while the stop check polls atomics without locking.
 */
#include "platform/pdf/PdfRender.h"

#include <QDateTime>

#include <chrono>

namespace platform {

bool PdfRenderJob::isFinished() const {
    return done_.load();
}

bool PdfRenderJob::shouldStop() const {
    const qint64 deadline = deadline_.load();
    // A deadline of 0 or less sets no limit.
    return done_.load() || (deadline > 0 && QDateTime::currentMSecsSinceEpoch() > deadline);
}

bool PdfRenderJob::finish(PdfRenderResult result) {
    {
        std::scoped_lock lock(mutex_);
        if (result_)
            return false;
        result_ = result;
        done_ = true;
    }
    // The lock is released first, so that the callback can call back into this job without
    // deadlocking.
    finished_.notify_all();
    if (onFinish_)
        onFinish_(result);
    return true;
}

PdfRenderResult PdfRenderJob::wait(int ms) {
    {
        std::unique_lock lock(mutex_);
        if (finished_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !!result_; }))
            return *result_;
    }
    // If a result came in just after the wait ran out, this changes nothing and that result is
    // returned.
    finish({PdfRenderOutcome::TimedOut, {}});
    std::scoped_lock lock(mutex_);
    return *result_;
}

std::optional<PdfRenderResult> PdfRenderJob::waitFor(int ms) {
    std::unique_lock lock(mutex_);
    if (finished_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !!result_; }))
        return *result_;
    return std::nullopt;
}

} // namespace platform
