/*
 * Builds a document's page entries from PDF files and keeps them in step with the working
 * PdfDocument while pages are moved, removed, turned or inserted. Every open overload ends in
 * adopt(), which registers the opened file as source 0 and makes one entry for each page;
 * insertFile() adds further sources. Moves, removals and inserts change the PdfDocument first,
 * then the entries, and signal only when both agree. Lookups by id, source page or label search
 * the current entries, so they follow earlier page operations.
 */
#include "document/DocumentModel.h"

#include "common/ProgramState.h"
#include "engine/Marquillo.h"
#include "platform/RegularFile.h"
#include "platform/pdf/PdfPageLabels.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace {

// Lets the free functions here translate under the same context name as the class.
QString tr(const char* text) {
    return QCoreApplication::translate("DocumentModel", text);
}

// A PDF starts with "%PDF-"; readers accept it within the first kilobyte,
// after junk that some producers put first.
bool startsAsPdf(const platform::OpenedFile& file) {
    return platform::ReadOpenedFileStart(file, 1024).contains("%PDF-");
}

// Why a dropped file cannot be taken, or empty when it may be opened. The
// file is opened once, and its beginning read through that descriptor.
QString refusalOf(const QString& path) {
    const QFileInfo info(path);
    // A path that ends in a slash has no file name part, so the message then shows the whole path.
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    const platform::FileOpening opening = platform::OpenRegularFile(path);
    switch (opening.refusal) {
    case platform::FileRefusal::Missing:
        return tr("The file “%1” cannot be found.").arg(name);
    case platform::FileRefusal::Folder:
    case platform::FileRefusal::NotRegular:
        return tr("“%1” is not a file.").arg(name);
    case platform::FileRefusal::NotReadable:
    case platform::FileRefusal::TooLarge:
    case platform::FileRefusal::ReadOnly: // write refusals: never met in reading
    case platform::FileRefusal::ProgramFile:
        return tr("The file “%1” cannot be read.").arg(name);
    case platform::FileRefusal::None:
        break;
    }
    // The opened file is dereferenced only once the switch has let the None case through; the
    // refusals listed above have returned by then.
    if (!startsAsPdf(*opening.file))
        return tr("The file “%1” is not a PDF document.").arg(name);
    return {};
}

} // namespace

QStringList PageNumbersShown(const std::vector<int>& pages) {
    QStringList numbers;
    for (int page : pages)
        numbers << QString::number(page + 1);
    return numbers;
}

QString StandInPagesMessage(const std::vector<int>& pages) {
    const QStringList numbers = PageNumbersShown(pages);
    if (numbers.isEmpty())
        return {};
    // One page and several pages have separate whole sentences, so each can be translated on its
    // own. Pages {2, 6} give the second one with "3, 7".
    if (numbers.size() == 1)
        return tr("Page %1 could not be read; an empty page stands in its place.").arg(numbers[0]);
    return tr("Pages %1 could not be read; empty pages stand in their place.")
        .arg(numbers.join(QStringLiteral(", ")));
}

// The undo list gets a reference to a model that has no document or entries yet; adopt() fills
// them in afterwards. As the last member declared, undo_ is destroyed before the pages and
// sources.
DocumentModel::DocumentModel(DocumentLog log)
    : log_(std::move(log)), undo_(std::make_unique<UndoManager>(*this)) {}

DocumentModel::~DocumentModel() = default;

DocumentOpenResult DocumentModel::open(const QString& path, const QString& password,
                                       DocumentLog log) {
    return adopt(platform::PdfDocument::open(path, password), path, std::move(log));
}

DocumentOpenResult DocumentModel::open(const QString& path,
                                       const platform::PdfPasswordPrompt& prompt, DocumentLog log) {
    return adopt(platform::PdfDocument::open(path, prompt), path, std::move(log));
}

DocumentOpenResult DocumentModel::open(platform::PdfOpenResult opened, const QString& path,
                                       DocumentLog log) {
    return adopt(std::move(opened), path, std::move(log));
}

DocumentOpenResult DocumentModel::open(const std::shared_ptr<platform::PdfOpenResult>& checked,
                                       const QString& path, const QString& password,
                                       DocumentLog log) {
    // The opened document is moved out and a fresh result left in its place, so other holders of
    // `checked` no longer hold the document. A later call with the same pointer falls through to
    // opening `path`.
    if (checked && checked->ok() && checked->document)
        return adopt(std::exchange(*checked, platform::PdfOpenResult()), path, std::move(log));
    return open(path, password, std::move(log));
}

std::unique_ptr<DocumentModel>
DocumentModel::open(ProgramState& state, const std::shared_ptr<platform::PdfOpenResult>& checked,
                    const QString& path, const QString& password) {
    // The model keeps this function and it refers to `state`, so `state` must outlive the model.
    const DocumentLog log = [&state](const QString& line) { state.WriteCommandLineDebugLog(line); };
    DocumentOpenResult opened = open(checked, path, password, log);
    if (!opened.ok) {
        if (!opened.message.isEmpty())
            state.ShowMessage(opened.message);
        return nullptr;
    }
    return std::move(opened.model);
}

// Status and message are copied before the success test, so a failed opening still reports why,
// with a null model.
DocumentOpenResult DocumentModel::adopt(platform::PdfOpenResult opened, const QString& path,
                                        DocumentLog log) {
    DocumentOpenResult result;
    result.status = opened.status;
    result.message = opened.message;
    if (!opened.ok())
        return result;
    std::unique_ptr<DocumentModel> model(new DocumentModel(std::move(log)));
    model->doc_ = std::move(opened.document);
    // This must be the first source added: the entries below, mainSource() and
    // pageIndexForOutline() all count on the opened file being source 0.
    model->addSource(*model->doc_, path, opened.password);
    const bool labelled = model->doc_->hasPageLabels();
    for (int i = 0; i < model->doc_->pageCount(); ++i) {
        // An empty label marks a page whose file has no labels; pageLabel() then falls back to its
        // position.
        const QString label = labelled ? model->doc_->pageLabel(i) : QString();
        model->entries_.push_back(model->makeEntry(model->doc_->page(i), 0, i, label));
    }
    result.ok = true;
    result.model = std::move(model);
    return result;
}

int DocumentModel::addSource(const platform::PdfDocument& file, const QString& path,
                             const QString& password) {
    SourceDoc source;
    source.path = path;
    source.password = password;
    source.pageCount = file.pageCount();
    source.standInPages = file.standInPages();
    source.hasPageLabels = file.hasPageLabels();
    // The shared file is reached through the first page, so `file` must have at least one page.
    source.file = file.page(0)->source();
    sources_.push_back(std::move(source));
    return static_cast<int>(sources_.size()) - 1;
}

PageEntry DocumentModel::makeEntry(std::shared_ptr<platform::PdfPage> page, int source,
                                   int sourceIndex, const QString& label) {
    PageEntry entry;
    // Incremented before use, so the first id is 1 and 0 stays free to mean no page. Removing a
    // page does not lower the counter, which is what keeps ids from being reused.
    entry.id = ++lastId_;
    entry.source = source;
    entry.sourceIndex = sourceIndex;
    entry.label = label;
    entry.page = std::move(page);
    return entry;
}

void DocumentModel::log(const QString& line) const {
    if (log_)
        log_(line);
    else
        qDebug().noquote() << line;
}

// The common guard of the indexed operations: `operation` only names the caller in the log line.
// With 5 pages, indexes 0 to 4 pass and 5 is refused.
bool DocumentModel::checkIndex(int index, const char* operation) const {
    if (isValidIndex(index))
        return true;
    log(QStringLiteral("Document: %1: no page at index %2 (%3 pages); nothing done")
            .arg(QLatin1String(operation))
            .arg(index)
            .arg(pageCount()));
    return false;
}

const PageEntry* DocumentModel::entry(int index) const {
    return checkIndex(index, "entry") ? &entries_[static_cast<size_t>(index)] : nullptr;
}

std::shared_ptr<platform::PdfPage> DocumentModel::page(int index) const {
    return checkIndex(index, "page") ? entries_[static_cast<size_t>(index)].page : nullptr;
}

PageId DocumentModel::idAt(int index) const {
    return checkIndex(index, "page id") ? entries_[static_cast<size_t>(index)].id : 0;
}

int DocumentModel::indexOf(PageId id) const {
    // An unknown id is an expected outcome, such as a page removed meanwhile, so it gives -1
    // without a log line.
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [id](const PageEntry& e) { return e.id == id; });
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

int DocumentModel::indexOfSourcePage(int source, int sourceIndex) const {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [source, sourceIndex](const PageEntry& e) {
            // Both numbers are needed, since pages from different files can have the same index in
            // their own file.
            return e.source == source && e.sourceIndex == sourceIndex;
        });
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

int DocumentModel::rotation(int index) const {
    return checkIndex(index, "rotation") ? entries_[static_cast<size_t>(index)].page->rotation()
                                         : 0;
}

platform::PdfRect DocumentModel::mediaBox(int index) const {
    return checkIndex(index, "media box") ? entries_[static_cast<size_t>(index)].page->mediaBox()
                                          : platform::PdfRect{};
}

platform::PdfRect DocumentModel::displayBox(int index) const {
    return checkIndex(index, "displayed box")
               ? entries_[static_cast<size_t>(index)].page->displayBox()
               : platform::PdfRect{};
}

QRectF DocumentModel::keptOnPage(int index, const QRectF& rect) const {
    if (!checkIndex(index, "keep on page"))
        return rect;
    return Marquillo::KeptOnPage(rect, entries_[static_cast<size_t>(index)].page->displayedSize());
}

QRectF DocumentModel::wholeOnPage(int index, const QRectF& rect) const {
    if (!checkIndex(index, "whole on page"))
        return rect;
    return Marquillo::WholeOnPage(rect, entries_[static_cast<size_t>(index)].page->displayedSize());
}

QString DocumentModel::pageLabel(int index) const {
    if (!checkIndex(index, "page label"))
        return {};
    const QString& own = entries_[static_cast<size_t>(index)].label;
    // The fallback number is worked out at each call, so an unlabelled page moved from index 4 to
    // index 0 changes from "5" to "1".
    return own.isEmpty() ? QString::number(index + 1) : own;
}

QStringList DocumentModel::pageLabels() const {
    QStringList labels;
    for (int i = 0; i < pageCount(); ++i)
        labels << pageLabel(i);
    return labels;
}

int DocumentModel::pageIndexForLabel(const QString& label) const {
    // The search runs over the labels as shown, so pages without a label of their own are found by
    // their current number.
    return platform::PdfPageIndexForLabel(pageLabels(), label);
}

void DocumentModel::setModified(bool modified) {
    // Listeners hear only real changes; setting the same value again emits nothing.
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified_);
}

bool DocumentModel::movePage(int from, int to) {
    if (!checkIndex(from, "move page") || !checkIndex(to, "move page"))
        return false;
    // Moving a page onto itself succeeds but neither signals nor marks the document modified.
    if (from == to)
        return true;
    // If the PdfDocument refuses the move, the entries are left untouched, so the two lists cannot
    // drift apart.
    if (!doc_->movePage(from, to))
        return false;
    // The entry follows its page, so entry i stays the entry of page i.
    const auto first = entries_.begin();
    // Only the span between the two places shifts, by one. With entries A B C D, moving 0 to 2
    // gives B C A D, and moving 2 to 0 gives C A B D.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
    emit pagesMoved(from, to);
    setModified(true);
    return true;
}

bool DocumentModel::removePage(int index) {
    if (!checkIndex(index, "remove page"))
        return false;
    // Checked before the PdfDocument is touched, since a document must keep one page.
    if (pageCount() == 1) {
        log(QStringLiteral("Document: remove page: the only page stays; nothing done"));
        return false;
    }
    if (!doc_->removePage(index))
        return false;
    // The id is read before the erase, because the signal needs it after the entry is gone.
    const PageId id = entries_[static_cast<size_t>(index)].id;
    entries_.erase(entries_.begin() + index);
    emit pageRemoved(index, id);
    setModified(true);
    return true;
}

bool DocumentModel::setRotation(int index, long long degrees) {
    if (!checkIndex(index, "rotate page"))
        return false;
    PageEntry& e = entries_[static_cast<size_t>(index)];
    // Normalising comes before the comparison, so asking for -90 on a page already at 270 counts
    // as no change: it returns true with no signal and no stale thumbnail.
    const int normalised = platform::PdfNormalisedRotation(degrees);
    if (e.page->rotation() == normalised)
        return true;
    e.page->setRotation(normalised);
    // The revision goes up before the signal, so a listener that asks for the pages wanting
    // thumbnails already finds this one.
    touch(e);
    emit pageRotated(e.id);
    setModified(true);
    return true;
}

bool DocumentModel::rotateClockwise(int index) {
    // The sum may reach 360, which setRotation() normalises: 270 + 90 becomes 0. Testing the index
    // first keeps a bad one from being logged more than once.
    return checkIndex(index, "rotate page") && setRotation(index, rotation(index) + 90);
}

void DocumentModel::touch(PageEntry& entry) {
    // The old thumbnail is kept; it merely counts as stale because its revision no longer equals
    // this one.
    ++entry.revision;
}

InsertResult DocumentModel::insertFile(const QString& path, int at,
                                       const platform::PdfPasswordPrompt& prompt) {
    InsertResult result;
    // Refusing a missing or non-PDF file here means the password prompt is not reached for it. Up
    // to the end of the opening checks, each failure returns with the model unchanged.
    if (const QString refusal = refusalOf(path); !refusal.isEmpty()) {
        result.status = platform::PdfOpenStatus::Unreadable;
        result.message = refusal;
        log(QStringLiteral("Document: dropped file refused: %1").arg(refusal));
        return result;
    }
    platform::PdfOpenResult opened = platform::PdfDocument::open(path, prompt);
    result.status = opened.status;
    if (!opened.ok()) {
        // A cancelled prompt was the user's choice: nothing to tell.
        if (opened.status != platform::PdfOpenStatus::Cancelled)
            result.message = opened.message;
        // The log gets the message even for a cancelled prompt, while the result's message stays
        // empty then.
        log(QStringLiteral("Document: dropped file not opened: %1").arg(opened.message));
        return result;
    }
    const platform::PdfDocument& dropped = *opened.document;
    // In a 5-page document, 99 becomes 5 and appends, and -3 becomes 0. The result carries the
    // place really used.
    result.at = std::clamp(at, 0, pageCount());
    // The source is registered before the loop because each new entry stores its index.
    const int source = addSource(dropped, path, opened.password);
    const bool labelled = dropped.hasPageLabels();
    for (int j = 0; j < dropped.pageCount(); ++j) {
        const int index = result.at + j;
        // The page goes into the working document first, and the entry then takes that document's
        // page at `index`, not the dropped file's, so later rotations act on the page that is
        // saved. Three pages inserted at 2 land at 2, 3 and 4 in file order.
        doc_->insertPage(index, *dropped.page(j));
        const QString label = labelled ? dropped.pageLabel(j) : QString();
        entries_.insert(entries_.begin() + index, makeEntry(doc_->page(index), source, j, label));
    }
    result.count = dropped.pageCount();
    result.ok = true;
    // One signal covers the whole range, sent after the loop, when page count and entries are
    // final.
    emit pagesInserted(result.at, result.count);
    setModified(true);
    return result;
}

platform::PdfOutline DocumentModel::outline() const {
    // Read from the file as opened, not from the edited document, so its items name pages by their
    // original index; pageIndexForOutline() turns that into the current one.
    return platform::PdfOutline::ofSource(mainSource().file);
}

int DocumentModel::pageIndexForOutline(const platform::PdfOutlineItem& item) const {
    // A negative source page means the item has no destination.
    if (item.sourcePage < 0)
        return -1;
    // Source 0 is the opened file, the only one the outline comes from. If page 0 was removed and
    // nothing else changed, an item for source page 4 leads to index 3.
    return indexOfSourcePage(0, item.sourcePage);
}

std::vector<platform::PdfAnnotation> DocumentModel::annotations(int index) const {
    if (!checkIndex(index, "annotations"))
        return {};
    return platform::PdfPageAnnotations(*entries_[static_cast<size_t>(index)].page);
}
