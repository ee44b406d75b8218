/*
 * Renders the wanted pages one after another on a worker thread and pauses after each picture
 * until the semaphore is released. Begin hands over all inputs before starting the thread, so run
 * reads them without a lock.
 */
#include "pageview/WinThumbThread.h"

namespace {

// The resolution at which the library draws thumbnails.
constexpr int kThumbnailDpi = 48;

} // namespace

WinThumbThread::WinThumbThread(QObject* parent) : QThread(parent) {
    setObjectName(QStringLiteral("ThumbNailThread"));
}

WinThumbThread::~WinThumbThread() {
    End();
}

void WinThumbThread::Begin(quint64 run, std::unique_ptr<QuickPdf::Backend> backend,
                           std::vector<bool> wanted) {
    End();
    run_ = run;
    backend_ = std::move(backend);
    wanted_ = std::move(wanted);
    Stop = false;
    instance_ = QuickPdf::InstanceID;
    option_ = PicOption;
    // A release left over from an earlier build must not let this one run
    // ahead.
    goOn_.tryAcquire(goOn_.available());
    start(QThread::LowPriority);
}

void WinThumbThread::Resume() {
    goOn_.release();
}

void WinThumbThread::End() {
    if (!isRunning())
        return;
    // Stop must be set before the release, or a woken thread could go on to another page.
    Stop = true;
    goOn_.release();
    wait();
}

void WinThumbThread::run() {
    const int count = static_cast<int>(wanted_.size());
    for (int n = 1; n <= count && !Stop; ++n) {
        if (wanted_[n - 1]) {
            const QByteArray data =
                backend_->QPDFRenderPageToString(instance_, n, option_, kThumbnailDpi);
            const QImage picture = data.isEmpty() ? QImage() : QImage::fromData(data);
            if (!picture.isNull()) {
                emit pageRendered(run_, n, picture);
                // Pages that were skipped or gave no picture do not wait here. A stop during the
                // wait leaves the loop without pageDealtWith for this page, but buildEnded still
                // follows.
                goOn_.acquire();
                if (Stop)
                    break;
            }
        }
        emit pageDealtWith(run_, n);
    }
    emit buildEnded(run_);
}
