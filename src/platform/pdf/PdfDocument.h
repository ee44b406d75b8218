#pragma once

// A PDF document as the application sees it: an ordered list of pages over
// one or more opened files, page labels and document information, written
// to a new file with pictures (stamps) drawn into the page content.
//
// Reading and rendering go through poppler, boxes, rotation and writing
// through qpdf; both see the same file, so what is shown is what is written.
// Page operations (move, insert, remove, rotate) change this model only: the
// source file is never written. Library exceptions never leave this class;
// every failure comes back as a result with a message for the user.
//
// Threads: a document belongs to one thread at a time; its pages may be
// rendered from any thread (see PdfPage). write() may run on a worker thread,
// but not twice at once over pages of the same file. Call PdfLibraryInit()
// (PdfLibrary.h) on the main thread at start-up, before any worker renders.
//
// Bodies: PdfDocument.cpp (open, pages, labels, info), PdfDocument_Write.cpp
// (writing with pictures); helpers PdfSource (one opened file: reading and
// rendering), PdfPictureEncoder (picture data compressed on worker threads),
// PdfOutput (image objects, document information, atomic output),
// PdfDocumentStructure (outline, names, links and form kept in the output),
// PdfLibrary (library set-up and logging). PdfFilter.h holds the output
// filters run after a write. PdfFromPictures.h makes new documents of
// pictures.

#include "platform/RowSharedImage.h"
#include "platform/WriteTarget.h"
#include "platform/pdf/PdfGeometry.h"
#include "platform/pdf/PdfPage.h"
#include "platform/pdf/PdfPageLabels.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class PdfDocument;

// The outcome of opening a file. Each failure has its own value; the result's
// message says it in words for the user.
enum class PdfOpenStatus {
    NotEncrypted,  // opened; the file is not encrypted
    Unlocked,      // opened; encrypted and unlocked (with the password given,
                   // or with none for a file that only restricts permissions)
    WrongPassword, // encrypted, and the password given (or none) does not unlock it
    Cancelled,     // encrypted, and the password prompt was left without a password
    NotPdf,        // not a PDF, or damaged beyond repair
    Unreadable,    // missing, a folder, or not readable
};

struct PdfOpenResult {
    PdfOpenStatus status = PdfOpenStatus::NotPdf;
    std::unique_ptr<PdfDocument> document; // set when ok()
    QString password;                      // the password that unlocked it (Unlocked)
    QString message;                       // for the user, when !ok()

    bool ok() const {
        return status == PdfOpenStatus::NotEncrypted || status == PdfOpenStatus::Unlocked;
    }
};

// Asks the user for a password. `attempt` counts from 1; `lastWasWrong` tells
// whether the previous password failed. std::nullopt means the user cancelled.
using PdfPasswordPrompt = std::function<std::optional<QString>(int attempt, bool lastWasWrong)>;

// Document information (/Info). Empty texts and invalid dates mean absent.
struct PdfDocumentInfo {
    QString title;
    QString author;
    QString subject;
    QString keywords; // as written in the file, one text
    QString creator;
    QString producer;
    QDateTime creationDate;
    QDateTime modificationDate;
};

// How a picture's transparency is made.
enum class PdfPictureMask {
    OwnAlpha,         // the picture's alpha; no soft mask when fully opaque
    WhiteTransparent, // pure white (0xFFFFFF) see-through, every other pixel
                      // opaque; the picture's own alpha is ignored
};

// A picture to draw on a page of the written document.
struct PdfPicture {
    PdfPicture() = default;
    PdfPicture(RowSharedImage image, QRectF rect, PdfPictureMask mask = PdfPictureMask::OwnAlpha)
        : image(std::move(image)), rect(rect), mask(mask) {}

    // A QImage, or a picture sharing most of its rows with others (stamps of
    // one batch): the writer reads the rows where they are.
    RowSharedImage image;
    // Where, in the displayed page's frame: points from the displayed
    // top-left corner of the page's displayed box (PdfPage::displayBox), y
    // downwards, the page's rotation applied. The whole image is stretched over the rectangle and
    // reads upright on the displayed page.
    QRectF rect;
    PdfPictureMask mask = PdfPictureMask::OwnAlpha;
};

// Pictures per page: entry i holds the pictures of page i in drawing order
// (a later picture covers an earlier one). Missing entries mean none.
using PdfPagePictures = std::vector<std::vector<PdfPicture>>;

struct PdfWriteOptions {
    // A fixed document ID, so that tests get the same bytes on every run.
    bool staticId = false;
    // Write the document's page labels (when it has any).
    bool pageLabels = true;
    // The labels as shown, one per written page in order: when given, they
    // are written instead of the document's label ranges, so that every
    // page keeps its label wherever it was moved (labels "1", "2"… in page
    // order write none).
    QStringList shownLabels;
    // Told of the pages copied so far (done of total), on the writing
    // thread, as the document is built; the file itself is written after the
    // last call.
    std::function<void(int done, int total)> progress;
    // The /Info written; when absent, the information of the file the
    // document was opened from is kept.
    std::optional<PdfDocumentInfo> info;
    // Keep the encryption of the file the pages come from (its method,
    // passwords and permissions). Off only for copies that no user keeps
    // (the print copy in the temporary folder).
    bool keepEncryption = true;
    // What the written file may replace (by default the regular file its
    // target leads to when the writing begins).
    Replaceable replaceable;
};

struct PdfWriteResult {
    bool ok = false;
    QString message;      // for the user, when !ok
    QStringList warnings; // what the libraries reported on the way
    // The pages written (from 0) whose own content could not be read, in
    // whole or in part: each shows what could be read, and its pictures.
    std::vector<int> lostPages;
    // The pages of the file the document was opened from (from 0, as other
    // readers number them) that other readers show and that could not be
    // read (PdfSource::missingPages): the file written lacks what they show.
    std::vector<int> missingPages;
    // The file the document was opened from needed repair, and whether other
    // readers show its pages as written could not be checked
    // (PdfSource::pagesUnchecked).
    bool pagesUnchecked = false;
};

class PdfDocument {
public:
    // Opens `path` with `password` (empty: none). Never throws.
    static PdfOpenResult open(const QString& path, const QString& password = {});
    // Opens `path`, asking `prompt` for a password when the file needs one,
    // up to `maxAttempts` times; a wrong last try gives WrongPassword, a
    // cancelled prompt Cancelled.
    static PdfOpenResult open(const QString& path, const PdfPasswordPrompt& prompt,
                              int maxAttempts = 1);

    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // The file it was opened from.
    QString filePath() const { return filePath_; }
    // True when the file is encrypted (even when no password was needed).
    bool isEncrypted() const;
    // Why the encryption of the file cannot be written again as it is, in
    // words for the user (PdfKeptEncryption.h): every write that keeps it
    // then fails. Empty when it can, or when the file is not encrypted.
    QString encryptionNotKept() const;
    // What every write that keeps the encryption changes in it, in words
    // for the user naming the file (PdfEncryptionChange): empty when it is
    // kept as it is.
    QString encryptionChange() const;
    // Information of the file it was opened from.
    PdfDocumentInfo info() const;
    // PDF version of the file, e.g. 1 and 7.
    int majorVersion() const;
    int minorVersion() const;
    // What the libraries warned about while reading (a damaged file that was
    // repaired, for instance).
    QStringList warnings() const;

    // Pages, indexed from 0.
    int pageCount() const { return static_cast<int>(pages_.size()); }
    // The pages a write of the whole document must hold, counted apart from
    // the page list: every page of its file as read at opening
    // (PdfSource::listedPageCount), plus each page inserted since, less each
    // removed. It is pageCount() unless a page went missing between the file
    // and this document; the read-back of every write compares the file
    // written with it, so that such a loss fails the write instead of
    // passing part of the document off as the whole.
    int expectedPageCount() const { return expectedPages_; }
    // The same for pages [firstPage, lastPage] (from 0; lastPage -1: to the
    // end): the range within expectedPageCount(), 0 when it holds none.
    int expectedPages(int firstPage, int lastPage) const;
    // The pages of the file it was opened from (from 0, as in the file) that
    // could not be read: each is an empty page of its inherited size.
    std::vector<int> standInPages() const;
    // The page at `index`, null when out of range. The page stays valid after
    // it is removed (it then belongs to no document).
    std::shared_ptr<PdfPage> page(int index) const;

    // Moves the page at `from` so that it is at `to` afterwards; the pages
    // between shift by one. False (and nothing changes) when either index is
    // not a page's.
    bool movePage(int from, int to);
    // Inserts a copy of `page` (of this or another document; its file is kept
    // open as long as needed) at `index` (0 … pageCount()). False when out of
    // range.
    bool insertPage(int index, const PdfPage& page);
    // Removes the page at `index`. False when out of range.
    bool removePage(int index);

    // Page labels. They belong to page positions, not to pages: a moved page
    // shows the label of its new position.
    bool hasPageLabels() const { return !labelRanges_.empty(); }
    std::vector<PdfPageLabelRange> pageLabelRanges() const { return labelRanges_; }
    void setPageLabelRanges(std::vector<PdfPageLabelRange> ranges);
    QString pageLabel(int index) const;
    QStringList pageLabels() const;
    // Index of the first page whose label equals `label` (case ignored); -1
    // when none does.
    int pageIndexForLabel(const QString& label) const;

    // Writes the document, page by page in this model's order, to `path`,
    // with `pictures` drawn into the page content. The file appears only
    // when complete (temporary file in the same folder, then rename); a
    // failure leaves any file at `path` untouched. `path` may be the file the
    // document was opened from. Each written page keeps every box of its
    // source (media, crop, bleed, trim, art) and its user unit, with its
    // current rotation; the output keeps the encryption of the file the
    // document was opened from (options.keepEncryption), and it is read back
    // before it replaces anything: unless it has expectedPageCount() pages,
    // the write fails. What stamping does not change is kept from the file the
    // document was
    // opened from: outline, named destinations, links, annotations, form
    // fields, information and metadata; entries and links leading to pages
    // that are not written are dropped or made inert.
    PdfWriteResult write(const QString& path, const PdfPagePictures& pictures = {},
                         const PdfWriteOptions& options = {}) const;

    // Writes the PDF file `plainFile`, an unprotected file made from this
    // document (an output filter's result), to `path` with the encryption of
    // the file this document was opened from (method, passwords,
    // permissions), so that a filter, which cannot keep it, does not drop it.
    // The same atomic write as write(), read back with the password: unless
    // it has expectedPageCount() pages, it fails. A document whose file is not
    // encrypted gets a plain copy.
    PdfWriteResult writeProtectedCopy(const QString& plainFile, const QString& path,
                                      const PdfWriteOptions& options = {}) const;

private:
    PdfDocument() = default;
    void adopt(int index, std::shared_ptr<PdfPage> page);
    friend class PdfPage;
    int indexOf(const PdfPage* page) const;

    QString filePath_;
    std::shared_ptr<PdfSource> source_;
    std::vector<std::shared_ptr<PdfPage>> pages_;
    int expectedPages_ = 0;
    std::vector<PdfPageLabelRange> labelRanges_;
};

} // namespace platform
