#pragma once

// The thumbnail thread: renders the page images of a list of pages in the
// background and hands each one to the interface thread.
//
// A run takes values only: for each page its stable id, the revision it was
// at, a copy of the page (one that no document holds, so nothing else changes
// it while the run reads it) and copies of its stamps. Pages are rendered by
// the PDF layer, several at a time, each render with a poppler document of its
// own. Each image reaches the interface thread by a queued signal that names
// its run (a generation number) and its page's stable id, so that a result of
// a run that has been superseded, or of a page that has gone, is dropped there.
//
// Stopping is cooperative: a new run, cancel() or stop() bump the generation;
// the run then starts no further page and the renders under way are abandoned
// (nothing waits for poppler). stop(), called when the view closes, also ends
// the thread and joins it. Never QThread::terminate.

#include "pageview/ThumbnailPicture.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

namespace platform {
class PdfPage;
}

using PageId = quint64;

// One page of a run.
struct ThumbRequest {
    PageId id = 0;
    quint64 revision = 0;
    std::shared_ptr<const platform::PdfPage> page; // owned by the run alone
    std::vector<ThumbStamp> stamps;
};

class ThreadThumbBuild : public QObject {
    Q_OBJECT

public:
    explicit ThreadThumbBuild(QObject* parent = nullptr);
    ~ThreadThumbBuild() override; // stop()

    // Starts a run over `requests` for thumbnails of `sizes`, superseding any
    // run under way; gives the run's generation. `rendered` follows for each
    // page that renders (in any order), then `finished` once.
    quint64 start(std::vector<ThumbRequest> requests, const ThumbNailSizes& sizes);
    // Supersedes the run under way without starting another.
    void cancel();
    // Cancels and ends the thread, waiting for it. Idempotent.
    void stop();

    // The generation of the latest run: results of any other are stale.
    quint64 generation() const;
    bool isRunning() const { return running_ != 0; }
    // True once stop() has ended the thread.
    bool isStopped() const { return thread_.isFinished(); }

    // The option the last run was started with (kept for callers that tell
    // runs apart; the run itself does not consult it).
    int PicOption = 0;

signals:
    // On the interface thread. `image` is null when the page cannot be
    // rendered.
    void rendered(quint64 generation, PageId id, quint64 revision, const QImage& image);
    void finished(quint64 generation);

private:
    struct Shared;
    class Worker;

    std::shared_ptr<Shared> shared_;
    QThread thread_;
    Worker* worker_ = nullptr; // lives in thread_, deleted when it finishes
    int running_ = 0;          // runs started and not finished
};
