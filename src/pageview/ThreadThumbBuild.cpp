/*
 * Builds thumbnails off the interface thread. start() queues one call to a worker living in its
 * own thread, the worker spreads the pages over a pool, and the images return as queued signals.
 * Both sides share a generation counter and a list of active renders; raising the counter makes
 * earlier runs stale, and each stage of a page compares its own number with it before going on.
 */
#include "pageview/ThreadThumbBuild.h"

#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfRender.h"

#include <QThreadPool>

#include <algorithm>
#include <mutex>

// What the interface thread and the run share: the current generation and
// the renders under way, so that cancelling reaches them at once.
struct ThreadThumbBuild::Shared {
    // Atomic because current() reads it without taking the mutex.
    std::atomic<quint64> generation{0};
    std::mutex mutex;
    std::vector<std::shared_ptr<platform::PdfRenderJob>> jobs; // under mutex

    bool current(quint64 gen) const { return generation.load() == gen; }

    // Bumps the generation and abandons every render under way.
    quint64 supersede() {
        // The bump and the cancelling share one lock with enter(). A render is therefore either in
        // the list and cancelled here, or arrives later, sees the new generation and is cancelled
        // by enter().
        std::scoped_lock lock(mutex);
        const quint64 next = ++generation;
        for (const auto& job : jobs)
            job->cancel();
        return next;
    }

    // Registers a render; false (and the render abandoned) when its run was
    // superseded meanwhile.
    bool enter(quint64 gen, const std::shared_ptr<platform::PdfRenderJob>& job) {
        std::scoped_lock lock(mutex);
        if (!current(gen)) {
            job->cancel();
            return false;
        }
        jobs.push_back(job);
        return true;
    }

    void leave(const std::shared_ptr<platform::PdfRenderJob>& job) {
        std::scoped_lock lock(mutex);
        // Cancelled renders stay listed until their own pool task comes here; supersede() does not
        // empty the list.
        jobs.erase(std::remove(jobs.begin(), jobs.end(), job), jobs.end());
    }
};

// Lives in the thread; a run is one queued call.
class ThreadThumbBuild::Worker : public QObject {
    Q_OBJECT

public:
    explicit Worker(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {
        pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    }

    void run(quint64 gen, const std::vector<ThumbRequest>& requests, const ThumbNailSizes& sizes) {
        for (const ThumbRequest& request : requests) {
            if (!shared_->current(gen))
                break;
            // The request is captured by reference, which holds only because waitForDone() below
            // keeps run() from returning while a task still uses the vector.
            pool_.start([this, gen, &request, sizes] { renderOne(gen, request, sizes); });
        }
        // Waiting also puts finished behind every rendered signal of this run in the receiver's
        // queue.
        pool_.waitForDone();
        emit finished(gen);
    }

signals:
    void rendered(quint64 generation, PageId id, quint64 revision, const QImage& image);
    void finished(quint64 generation);

private:
    // On a thread of the pool.
    void renderOne(quint64 gen, const ThumbRequest& request, const ThumbNailSizes& sizes) {
        if (!shared_->current(gen) || !request.page)
            return;
        const QSizeF points = request.page->displayedSize();
        const QSize size = ThumbPageImageSize(points, sizes);
        auto job = request.page->startRender(ThumbRenderResolution(points, size));
        if (!shared_->enter(gen, job))
            return;
        const platform::PdfRenderResult result = job->wait(platform::kPdfRenderTimeLimitMs);
        shared_->leave(job);
        if (!shared_->current(gen) || result.outcome == platform::PdfRenderOutcome::Cancelled)
            return;
        // A null render is still reported, as a null image, so the receiver can count the page and
        // put a substitute in its place.
        emit rendered(gen, request.id, request.revision,
                      ThumbPageImage(result.image, points, request.stamps, size));
    }

    std::shared_ptr<Shared> shared_;
    QThreadPool pool_;
};

ThreadThumbBuild::ThreadThumbBuild(QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
    worker_ = new Worker(shared_);
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    connect(worker_, &Worker::rendered, this, &ThreadThumbBuild::rendered, Qt::QueuedConnection);
    connect(
        worker_, &Worker::finished, this,
        [this](quint64 gen) {
            // The end of a superseded run must not clear the flag that a newer start() has set.
            if (gen == shared_->generation.load())
                running_ = 0;
            emit finished(gen);
        },
        Qt::QueuedConnection);
    thread_.setObjectName(QStringLiteral("ThreadThumbBuild"));
    thread_.start();
}

ThreadThumbBuild::~ThreadThumbBuild() {
    stop();
}

quint64 ThreadThumbBuild::start(std::vector<ThumbRequest> requests, const ThumbNailSizes& sizes) {
    const quint64 gen = shared_->supersede();
    if (!thread_.isRunning())
        return gen; // stopped: the view is closing
    running_ = 1;
    // The shared pointer keeps the requests alive until the queued call has run, without copying
    // the vector along with the lambda.
    auto held = std::make_shared<std::vector<ThumbRequest>>(std::move(requests));
    Worker* worker = worker_;
    QMetaObject::invokeMethod(
        worker_, [worker, gen, held, sizes] { worker->run(gen, *held, sizes); },
        Qt::QueuedConnection);
    return gen;
}

quint64 ThreadThumbBuild::generation() const {
    return shared_->generation.load();
}

void ThreadThumbBuild::cancel() {
    // A run superseded here still emits finished, but with its old generation.
    shared_->supersede();
    running_ = 0;
}

void ThreadThumbBuild::stop() {
    // Cancelling comes first because quit() takes effect only when the worker's current run
    // returns to the event loop.
    cancel();
    if (thread_.isRunning()) {
        thread_.quit();
        thread_.wait();
    }
}

#include "ThreadThumbBuild.moc"
