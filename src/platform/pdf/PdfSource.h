#pragma once

// One opened PDF file: the qpdf document that pages are read from and written
// from, the geometry of every page as read once at opening, and the poppler
// document that renders it. Shared by every page taken from the file, so the
// file stays open while any of its pages is in use (writing copies objects
// from it).
//
// Rendering and writing must agree on every page. Poppler renders the crop
// box and parses the file on its own; so when the file is encrypted, was
// repaired, has a crop box other than its media box or an odd /Rotate,
// poppler renders a working copy that qpdf writes in memory, with the
// displayed box (PdfDisplayBox) as the crop box and the rotation normalised. Plain files are
// rendered from the file's bytes as read at opening. Structures that make a library loop or explode
// are repaired first (PdfRepair.h), in the document read and in the working copy alike, so that
// what is shown is what is written.
//
// Threads: render() and renderAsync() may be called from any thread (each
// render runs on a thread of its own, see PdfRender.h); everything else is
// for the owning thread.

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfGeometry.h"
#include "platform/pdf/PdfPageCheck.h"
#include "platform/pdf/PdfPageLabels.h"
#include "platform/pdf/PdfRender.h"
#include "platform/pdf/PdfRepair.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QObject;

namespace platform {

class PdfDisplay;

class PdfSource {
public:
    struct PageGeometry {
        std::array<PdfRect, 5> boxes; // by PdfBox, fallbacks applied
        std::array<bool, 5> given{};  // by PdfBox: the page names a usable box
        PdfRect displayBox;           // PdfDisplayBox of the media and crop boxes
        int rotation = 0;             // normalised
    };

    struct Opened {
        PdfOpenStatus status = PdfOpenStatus::NotPdf;
        std::shared_ptr<PdfSource> source;
        QString detail; // the library's words on a failure
    };

    // Reads `file`, opened from `path`, through its descriptor only. Never
    // throws.
    static Opened open(const QString& path, std::shared_ptr<const OpenedFile> file,
                       const QString& password);
    ~PdfSource();

    QString path() const { return path_; }
    bool isEncrypted() const { return encrypted_; }
    // The password (as spelled for the libraries) that opened the file;
    // empty when none was needed.
    const std::string& password() const { return password_; }
    int pageCount() const { return static_cast<int>(geometry_.size()); }
    // The pages of the file as other readers count them: every entry of its
    // page tree (a page listed twice counted twice), or the pages found when
    // the tree leads to none. What every write of its pages is checked
    // against (PdfDocument::expectedPageCount).
    int listedPageCount() const { return std::max(tree_.entries, pageCount()); }
    // The pages (from 0) that could not be read: each is an empty page of
    // its inherited size.
    const std::vector<int>& standInPages() const { return tree_.standIns; }
    // The pages (from 0) whose content refers to an object that could not be
    // read: each shows what remains of its content.
    const std::vector<int>& unreadContentPages() const { return tree_.unreadContents; }
    // The pages (from 0, as poppler numbers them) that poppler shows with
    // content and that could not be read: no page read shows what they show
    // (PdfPageCheck.h). Empty for a file that needed no repair.
    const std::vector<int>& missingPages() const { return missingPages_; }
    // Whether the file needed repair, its readers disagree on its pages and
    // the second reader could not judge them (it failed, or ran out of
    // time): the file written may lack what a page shows.
    bool pagesUnchecked() const { return pagesUnchecked_; }
    const PageGeometry& geometry(int index) const { return geometry_.at(index); }
    const std::vector<PdfPageLabelRange>& labelRanges() const { return labelRanges_; }
    const PdfDocumentInfo& info() const { return info_; }
    const std::string& pdfVersion() const { return version_; }
    QStringList warnings() const { return warnings_; }

    // For the writer, on the owning thread.
    QPDF& qpdf() { return *qpdf_; }
    QPDFPageObjectHelper pageObject(int index) { return pages_.at(index); }

    // Renders page `index` in its displayed box, turned to `rotation`, at
    // `pixelsPerPoint`, waiting at most the render time limit. A null image
    // on failure or time-out.
    QImage render(int index, int rotation, double pixelsPerPoint);
    // Starts the render and gives its job at once: see PdfPage::startRender.
    std::shared_ptr<PdfRenderJob> startRender(int index, int rotation, double pixelsPerPoint);
    // The same without waiting: see PdfPage::renderAsync.
    std::shared_ptr<PdfRenderJob> renderAsync(int index, int rotation, double pixelsPerPoint,
                                              QObject* context, PdfRenderDone done,
                                              const PdfRenderOptions& options);

private:
    PdfSource() = default;
    bool tryOpen(const PdfInput& input, const std::string& password);
    void noteRepairs(const QStringList& repairs);
    void readPages();
    QString lostPages() const;
    void checkPagesShown(const PdfInput& input, const std::string& password);
    void keepFoundPages(const std::vector<std::pair<int, QPDFObjGen>>& found);
    std::unique_ptr<QPDF> readAgain(std::unique_ptr<QPDF> reader) const;
    void readOptional();
    void readLabels();
    void readInfo();
    void collectWarnings(QPDF& pdf);
    bool needsWorkingCopy() const;
    void prepareRendering(const PdfInput& input, const std::string& password);
    std::shared_ptr<PdfRenderJob> startRender(int index, int rotation, double pixelsPerPoint,
                                              PdfRenderDone onFinish, int timeLimitMs);

    QString path_;
    std::unique_ptr<QPDF> qpdf_;
    QByteArray fileBytes_; // the file as the reader read it, until the display has it
    std::vector<QPDFPageObjectHelper> pages_;
    PdfPageTreeCount tree_; // the page tree as the file lists it
    // Pages found for others that poppler shows (PdfPageCheck::found), put
    // into every reader of the file.
    std::vector<std::pair<int, QPDFObjGen>> foundPages_;
    std::vector<int> missingPages_;
    bool pagesUnchecked_ = false;
    std::vector<PageGeometry> geometry_;
    std::vector<PdfPageLabelRange> labelRanges_;
    PdfDocumentInfo info_;
    std::string version_;
    QStringList warnings_;
    bool encrypted_ = false;
    std::string password_;
    bool oddPages_ = false; // a crop box or /Rotate that poppler would show otherwise

    std::shared_ptr<PdfDisplay> display_; // null when nothing can be shown
};

} // namespace platform
