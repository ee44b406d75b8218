#pragma once

// The graphics-state balances (PdfContentBalance.h) of a run of pages, found
// on worker threads while the writer copies the run before it.
//
// This thread reads each page's content streams as stored in the file, still
// compressed; the workers inflate and tokenise them. qpdf objects stay on
// this thread: only the bytes cross. Content that the workers cannot decode
// as qpdf would (filters other than Flate, decode parameters, a stream that
// does not inflate cleanly) is read and decoded by qpdf here when the
// balances are taken, so every page gets the balance of the content that
// qpdf reads, decoded as readers decode it (PdfContentDecoding.h).

#include "platform/pdf/PdfContentBalance.h"

#include <QFuture>

#include <optional>
#include <vector>

namespace platform {

class PdfPage;

class PdfContentBalances {
public:
    // Starts on the contents of `pages` (null: no balance needed).
    explicit PdfContentBalances(const std::vector<PdfPage*>& pages);
    ~PdfContentBalances();
    PdfContentBalances(const PdfContentBalances&) = delete;
    PdfContentBalances& operator=(const PdfContentBalances&) = delete;

    // The balances, one per page given, once the workers are done. Once.
    std::vector<PdfStateBalance> take();

private:
    std::vector<PdfPage*> pages_;
    std::vector<size_t> started_; // the pages given to the workers, in order
    QFuture<std::optional<PdfStateBalance>> found_;
};

} // namespace platform
