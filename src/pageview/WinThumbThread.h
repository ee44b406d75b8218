#pragma once

// The thumbnail thread of the twin page view: for each page still wanted it
// asks its own library backend for the page as picture data, decodes it and
// hands it to the interface thread by a queued signal, then waits until the
// view lets it go on (Resume) or ends it (Stop, then Resume). So it is never
// more than one page ahead of the list, and it never draws into the list or
// the thumbnails itself. Every signal names the build (`run`), so a build
// that was ended and replaced is told apart.
//
// Ending is cooperative: Stop is read before each page and after each wait;
// End() sets it, lets a waiting thread go and waits for the thread to leave
// its loop (a page being drawn finishes first, within the PDF layer's render
// limit). Never QThread::terminate, no sleeps.

#include "platform/quickpdf/QuickPdf.h"

#include <QImage>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

class WinThumbThread : public QThread {
    Q_OBJECT

public:
    explicit WinThumbThread(QObject* parent = nullptr);
    ~WinThumbThread() override;

    // The render option handed to the library.
    int PicOption = 1;
    // True: the thread ends at its next look, and a waiting one when let go.
    std::atomic<bool> Stop{false};

    // Starts build `run` over `wanted` (page n at n - 1: true when its
    // thumbnail is to be drawn) with `backend`, which the thread owns. The
    // previous build must have ended.
    void Begin(quint64 run, std::unique_ptr<QuickPdf::Backend> backend, std::vector<bool> wanted);
    // Lets a thread waiting after a page go on.
    void Resume();
    // Ends the build and waits for the thread to leave.
    void End();

signals:
    // Page `page` (from 1) as drawn by the library.
    void pageRendered(quint64 run, int page, const QImage& picture);
    // The build has dealt with page `page`: drawn, skipped or without data.
    void pageDealtWith(quint64 run, int page);
    // The build left its loop, at its end or stopped.
    void buildEnded(quint64 run);

protected:
    void run() override;

private:
    quint64 run_ = 0;
    // Read on the interface thread when the build begins.
    int instance_ = 0;
    int option_ = 1;
    std::unique_ptr<QuickPdf::Backend> backend_;
    std::vector<bool> wanted_;
    QSemaphore goOn_;
};
