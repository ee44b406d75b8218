#pragma once

// The document model of one open document: the files its pages come from and
// one list of page entries, in page order. Every view of the document (the
// page canvas, the thumbnail list, the outline list, the document window) and
// the writer read this one model; no caller keeps a page-indexed list of its
// own in step with it.
//
// Invariants, kept by construction:
// - entry i is page i of the working PdfDocument, always: the entries and the
//   PdfDocument's page list change together, only through the operations
//   below (move, insert a file's pages, remove, rotate);
// - each entry carries what belongs to its page (its stable id, where it
//   comes from, its label, its placed stamps, its thumbnail), so all of it
//   travels with the page when pages move, are inserted or removed;
// - a stable id is never given twice in a model, so a record or a pending
//   thumbnail that names a page that is gone finds nothing, never another
//   page;
// - nothing is written until a save: page operations change this model only.
//
// Every index is checked: a bad one changes nothing, writes a log line and
// gives false, -1, 0 or null. Views observe the model through its signals and
// keep their own view state (scroll positions, the page shown).
//
// Threads: the model belongs to the thread that made it (the interface
// thread). Workers get values (a page, a copy of the stamps), never the model.
//
// Bodies: DocumentModel.cpp (open, sources, pages), DocumentModel_Stamps.cpp
// (stamps, thumbnails, output), UndoManager.cpp (the undo list).

#include "document/UndoManager.h"
#include "model/PicturesToDraw.h"
#include "platform/pdf/PdfAnnotation.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfGeometry.h"
#include "platform/pdf/PdfOutline.h"
#include "platform/pdf/PdfPage.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct ProgramState;

namespace platform {
class PdfSource;
}

// A page's identity in its model: given once, never reused, 0 for none.
using PageId = quint64;

// Where the model writes its log lines (bad indexes, refused operations).
using DocumentLog = std::function<void(const QString& line)>;

// One file the document's pages come from: the file opened, then each file
// whose pages were dropped in. Each is opened once; its pages keep it open.
struct SourceDoc {
    QString path;
    // The password that opened it, kept in memory only, for the views that
    // open the file again; never logged, never shown.
    QString password;
    int pageCount = 0;
    // Its pages (from 0, as in the file) that could not be read: empty pages
    // stand in for them.
    std::vector<int> standInPages;
    bool hasPageLabels = false;
    // The opened file, shared with its pages; the outline is read from it.
    std::shared_ptr<platform::PdfSource> file;
};

// One page of the document and everything that belongs to it.
struct PageEntry {
    PageId id = 0;
    int source = 0;      // index into the model's sources
    int sourceIndex = 0; // the page's index in that file
    // The file's own label for the page ("iv", "A-3"); empty when its file has
    // no labels, and the page is then labelled by its position.
    QString label;
    // The stamps placed on the page, in drawing order.
    PicturesToDraw stamps;
    // The page as rendered by the PDF layer: rotation, media box, rendering.
    std::shared_ptr<platform::PdfPage> page;
    // The thumbnail: null until one is made. `revision` counts the changes
    // that alter how the page looks (rotation, stamps); a thumbnail made at
    // an older revision is stale and wants making again.
    QImage thumbnail;
    quint64 revision = 0;
    quint64 thumbnailRevision = 0;

    bool thumbnailStale() const { return thumbnail.isNull() || thumbnailRevision != revision; }
};

// "Pages 3, 7 could not be read; empty pages stand in their place." for the
// pages `pages` (from 0) of a file; empty when there are none.
QString StandInPagesMessage(const std::vector<int>& pages);

// The pages `pages` (from 0) as the user counts them: "3", "7".
QStringList PageNumbersShown(const std::vector<int>& pages);

// How opening a document or inserting a file's pages went.
struct DocumentResult {
    bool ok = false;
    platform::PdfOpenStatus status = platform::PdfOpenStatus::NotPdf;
    QString message; // for the user, when !ok (empty when the user cancelled)
};

// The pages of a dropped file that went in.
struct InsertResult : DocumentResult {
    int at = 0;    // index of the first inserted page
    int count = 0; // number of pages inserted
};

class DocumentModel;

struct DocumentOpenResult : DocumentResult {
    std::unique_ptr<DocumentModel> model; // set when ok
};

class DocumentModel : public QObject {
    Q_OBJECT

public:
    // Opens `path` with `password` (empty: none), or asking `prompt` when the
    // file needs one. `log` receives the model's log lines (null: the debug
    // log). Never throws.
    static DocumentOpenResult open(const QString& path, const QString& password,
                                   DocumentLog log = {});
    static DocumentOpenResult open(const QString& path, const platform::PdfPasswordPrompt& prompt,
                                   DocumentLog log = {});
    // The model of `path` as `opened` opened it (a password check that
    // opened the file already): the file is not opened again.
    static DocumentOpenResult open(platform::PdfOpenResult opened, const QString& path,
                                   DocumentLog log = {});
    // The model of a file to open: taken from `checked` when a password check
    // opened it already (it is not read again), read from `path` with
    // `password` otherwise.
    static DocumentOpenResult open(const std::shared_ptr<platform::PdfOpenResult>& checked,
                                   const QString& path, const QString& password,
                                   DocumentLog log = {});
    // The same, its log going to the run log of `state`; null when the file
    // cannot be opened, once the user has been told why.
    static std::unique_ptr<DocumentModel>
    open(ProgramState& state, const std::shared_ptr<platform::PdfOpenResult>& checked,
         const QString& path, const QString& password);
    ~DocumentModel() override;

    // --- Sources and the working document
    const std::vector<SourceDoc>& sources() const { return sources_; }
    const SourceDoc& mainSource() const { return sources_.front(); }
    // The document as edited, page for page in entry order (for the writer).
    const platform::PdfDocument& pdf() const { return *doc_; }

    // --- Pages
    int pageCount() const { return static_cast<int>(entries_.size()); }
    bool isValidIndex(int index) const { return index >= 0 && index < pageCount(); }
    // The entry at `index`; null (and a log line) when there is none.
    const PageEntry* entry(int index) const;
    std::shared_ptr<platform::PdfPage> page(int index) const;
    PageId idAt(int index) const;
    // The index of the page `id`, -1 when it is gone.
    int indexOf(PageId id) const;
    // The index of the page `sourceIndex` of source `source`, -1 when that
    // page is no longer in the document (an outline entry naming a deleted
    // page, for instance).
    int indexOfSourcePage(int source, int sourceIndex) const;
    // Rotation (0, 90, 180, 270) and media box (origin kept) of a page; 0 and
    // an empty box for a bad index.
    int rotation(int index) const;
    platform::PdfRect mediaBox(int index) const;
    // The box the page is shown, stamped and printed in (crop box clipped to
    // the media box), origin kept.
    platform::PdfRect displayBox(int index) const;
    // `rect` (displayed frame) moved the least that keeps it wholly on the
    // page (Marquillo::KeptOnPage); `rect` itself for no page.
    QRectF keptOnPage(int index, const QRectF& rect) const;
    // `rect` made smaller to fit the page if it is wider or taller, then kept
    // on it (Marquillo::WholeOnPage), as every stamp placed is; `rect` itself
    // for no page.
    QRectF wholeOnPage(int index, const QRectF& rect) const;
    // The label shown for a page: its file's label, else its number from 1.
    QString pageLabel(int index) const;
    QStringList pageLabels() const;
    // The first page whose label is `label` (case ignored), -1 when none.
    int pageIndexForLabel(const QString& label) const;

    // --- Page operations: each changes the list, sets the modified flag and
    // signals; a bad index changes nothing and gives false.
    // Moves the page at `from` so that it is at `to` afterwards.
    bool movePage(int from, int to);
    // Removes the page at `index`, with its stamps. The last page stays: a
    // document keeps at least one page.
    bool removePage(int index);
    // Sets a page's rotation to `degrees`, normalised (-90 is 270, 450 is 90,
    // a value that is not a quarter turn is 0); its thumbnail becomes stale.
    bool setRotation(int index, long long degrees);
    // Turns a page a quarter turn clockwise.
    bool rotateClockwise(int index);
    // Inserts every page of the PDF file `path` at `at` (a place beyond the
    // last page appends, one before the first inserts first). The file must
    // be a readable local file that starts as a PDF and opens (asking
    // `prompt` for its password when it has one); otherwise the result says
    // why and nothing changes.
    InsertResult insertFile(const QString& path, int at, const platform::PdfPasswordPrompt& prompt);

    // --- Stamps (DocumentModel_Stamps.cpp). Stamp edits neither record undo
    // nor set the modified flag: the commands that make them do both.
    const PicturesToDraw* stamps(int index) const;
    // Runs `edit` on the page's stamps, then signals the change; false for a
    // bad index.
    bool editStamps(int index, const std::function<void(PicturesToDraw&)>& edit);
    // Appends a stamp to a page, wholly on it (wholeOnPage); its index in the
    // page's list, -1 when the page or the stamp is missing.
    int addStamp(int index, std::shared_ptr<CustomPic> stamp);
    // Removes the stamp at `stampIndex` of a page; the stamp removed, null
    // when either index is bad.
    std::shared_ptr<CustomPic> removeStamp(int index, int stampIndex);
    // Gives a stamp of a page a new rectangle (after a rotation, a nudge).
    bool setStampRect(int index, int stampIndex, const QRectF& rect);
    // Every page's stamps for the writer, in page order.
    platform::PdfPagePictures picturesForOutput() const;
    // The highest page index that holds a stamp; -1 when none does.
    int lastStampedPage() const;
    // A group number that no stamp of the document carries yet.
    qint64 newGroupNumber() const;

    // --- Thumbnails
    // Stores a thumbnail for the page `id`, made when the page was at
    // `madeAtRevision`; false when the page is gone (a late result) or holds
    // a thumbnail made at a later revision.
    bool setThumbnail(PageId id, const QImage& thumbnail, quint64 madeAtRevision);
    // Drops every thumbnail (a new thumbnail size, for instance).
    void clearThumbnails();
    // Indexes of the pages whose thumbnail is missing or stale, in page order.
    std::vector<int> pagesWantingThumbnails() const;

    // --- Outline and annotations of the pages
    // The outline of the file opened (dropped files bring none).
    platform::PdfOutline outline() const;
    // Where an outline entry of the file opened leads now: the page's current
    // index, -1 when it has no destination or its page was removed.
    int pageIndexForOutline(const platform::PdfOutlineItem& item) const;
    // The annotations of a page, read from its file; none for a bad index.
    std::vector<platform::PdfAnnotation> annotations(int index) const;

    // --- Modified flag and undo list
    bool isModified() const { return modified_; }
    void setModified(bool modified);
    UndoManager& TheUndoManager() { return *undo_; }
    const UndoManager& TheUndoManager() const { return *undo_; }

    // A log line through the model's log.
    void log(const QString& line) const;

signals:
    void pageRotated(PageId id);
    void pagesMoved(int from, int to);
    void pagesInserted(int at, int count);
    void pageRemoved(int index, PageId id);
    void stampsChanged(PageId id);
    void thumbnailChanged(PageId id);
    void modifiedChanged(bool modified);
    // A preset's counter moved by stamping this document, or by undoing or
    // redoing a step of it (document/DocumentStamping); the counter fields
    // show it.
    void counterChanged(qint64 presetId, qint64 counter);

private:
    explicit DocumentModel(DocumentLog log);
    static DocumentOpenResult adopt(platform::PdfOpenResult opened, const QString& path,
                                    DocumentLog log);
    bool checkIndex(int index, const char* operation) const;
    PageEntry makeEntry(std::shared_ptr<platform::PdfPage> page, int source, int sourceIndex,
                        const QString& label);
    int addSource(const platform::PdfDocument& file, const QString& path, const QString& password);
    void touch(PageEntry& entry);

    DocumentLog log_;
    std::unique_ptr<platform::PdfDocument> doc_;
    std::vector<SourceDoc> sources_;
    std::vector<PageEntry> entries_;
    PageId lastId_ = 0;
    bool modified_ = false;
    std::unique_ptr<UndoManager> undo_;
};
