#pragma once

// The file side of every PDF the application writes (PdfOutput.h): the bytes
// go to a temporary file beside the target, which replaces the target only
// once it is complete and checked. The last step, finish(), is apart, so
// that a run of many small files can check and place one file while it
// writes the next.
//
// The first bytes are held in memory: a small file (a page or two) is
// opened, written, checked and placed in one step by finish(), on whichever
// thread calls it; a larger one is opened when its bytes outgrow what is
// held and written as they come.
//
// finish() reads the file back as any reader will find it and checks its
// page count, then syncs it and renames it over the target (a large file
// starts on its way to the disk as soon as its last byte is given,
// syncAhead(), so that whatever the caller does meanwhile overlaps it); a file that lost
// a page, or that cannot be written, synced or renamed, is removed and the
// target stays as it was. A file never finished (dropped, or its run left
// early) is removed the same way. finish() needs nothing of the document the
// bytes were made from, so it may run on another thread than the writing
// did; one thread at a time uses the object.

#include "platform/WriteTarget.h"
#include "platform/pdf/PdfDocument.h"

#include <QString>

#include <future>
#include <memory>
#include <string>

namespace platform {

class PdfWrittenFile {
public:
    explicit PdfWrittenFile(const QString& path);
    ~PdfWrittenFile();
    PdfWrittenFile(const PdfWrittenFile&) = delete;
    PdfWrittenFile& operator=(const PdfWrittenFile&) = delete;

    // The next bytes of the file. Nothing is thrown (qpdf calls this from
    // destructors too): after a failure the rest is dropped and failed()
    // says so.
    void append(const char* data, size_t length);
    bool failed() const { return failed_; }
    QString failure() const { return failure_; }

    // What the finished file must be: `pages` pages when read with
    // `password` (empty: none).
    void expect(int pages, std::string password);

    // What the file may replace (WriteTarget.h): by default the regular file
    // its target leads to when it is opened.
    void replaceOnly(const Replaceable& replaceable);

    // Once every byte is given: a file already open (one too large to be
    // held) is written out and synced on another thread from now on, while
    // the caller frees what the bytes were made from; finish() waits for it.
    // A small file is left to finish(). Never throws.
    void syncAhead();

    // Writes what is held, checks the file and puts it in place, once.
    // Never throws.
    PdfWriteResult finish();

private:
    bool open();
    void writeOut(const char* data, size_t length);
    void fail();
    int readBackPageCount() const;

    QString path_;
    std::unique_ptr<TargetFile> file_; // null until opened
    std::future<void> syncing_;        // syncAhead(); ends before file_ closes
    std::string held_;                 // bytes not yet in the file
    bool failed_ = false;
    QString failure_;
    int pages_ = 0;
    std::string password_;
    Replaceable replaceable_;
};

// "Unable to save the file “name”: why."
QString PdfSaveFailure(const QString& path, const QString& why);

} // namespace platform
