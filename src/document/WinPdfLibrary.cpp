/*
 * Answers QuickPdf's page and outline calls from a DocumentModel, turning page numbers that start
 * at 1 into model indexes that start at 0. Moving a page and reading its rotation act on the page
 * chosen by QPDFSelectPage, so that call comes first. Likewise QPdfOutlineGetFirst fills the
 * outline table that the other outline calls merely look up. The model is held by a QPointer: once
 * it is destroyed, page calls give 0 or empty data.
 */
#include "document/WinPdfLibrary.h"

#include "document/DocumentModel.h"
#include "platform/pdf/PdfOutline.h"
#include "platform/pdf/PdfPage.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <set>
#include <utility>

namespace {

// A PDF point is 1/72 inch, so 72 dpi renders at scale 1 and 144 dpi at scale 2.
constexpr double kPointsPerInch = 72.0;
constexpr int kOpenError = -9000;
constexpr int kWriteError = -9001;

// Empty bytes stand for every failure, a null image as well as a failed save, so callers have one
// value to test.
QByteArray pngOf(const QImage& image) {
    if (image.isNull())
        return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return data;
}

QByteArray renderPng(const platform::PdfPage& page, int dpi) {
    if (dpi <= 0)
        return {};
    return pngOf(page.render(dpi / kPointsPerInch));
}

// The pages of a document as they were when a worker asked, each a page of
// its own (not in any document), drawn on the worker's thread.
class PageCopies final : public QuickPdf::Backend {
public:
    explicit PageCopies(std::vector<std::unique_ptr<platform::PdfPage>> pages)
        : pages_(std::move(pages)) {}

    QByteArray QPDFRenderPageToString(int, int page, int, int dpi) override {
        if (page < 1 || page > static_cast<int>(pages_.size()))
            return {};
        return renderPng(*pages_[page - 1], dpi);
    }

private:
    std::vector<std::unique_ptr<platform::PdfPage>> pages_;
};

} // namespace

WinPdfLibrary::WinPdfLibrary(DocumentModel& model) : model_(&model) {}

WinPdfLibrary::~WinPdfLibrary() = default;

// Every page is copied during this call, and the backend returned keeps no pointer to the model,
// so the worker never reads a model that may be changing. Without a model it holds no pages and
// each render is empty.
std::unique_ptr<QuickPdf::Backend> WinPdfLibrary::OpenForThread() const {
    std::vector<std::unique_ptr<platform::PdfPage>> pages;
    if (model_) {
        for (int i = 0; i < model_->pageCount(); ++i) {
            const auto page = model_->page(i);
            if (page)
                pages.push_back(page->copy());
        }
    }
    return std::make_unique<PageCopies>(std::move(pages));
}

QByteArray WinPdfLibrary::QPDFRenderPageToString(int, int page, int, int dpi) {
    if (!model_ || !model_->isValidIndex(page - 1))
        return {};
    return renderPng(*model_->page(page - 1), dpi);
}

int WinPdfLibrary::QPDFSelectPage(int, int page) {
    // A bad number clears the selection instead of keeping the old one, so a later move or
    // rotation query cannot act on the page chosen before.
    selected_ = model_ && model_->isValidIndex(page - 1) ? page : 0;
    return selected_ != 0 ? 1 : 0;
}

int WinPdfLibrary::QPdfMovePage(int position) {
    // Both places are checked before anything moves.
    if (!model_ || !model_->isValidIndex(selected_ - 1) || !model_->isValidIndex(position - 1))
        return 0;
    if (!model_->movePage(selected_ - 1, position - 1))
        return 0;
    // The selection follows the page: after moving page 2 to 5, a second move takes the same page
    // on from 5.
    selected_ = position;
    return 1;
}

// 0 means an unrotated page as well as no valid selection; the caller cannot tell them apart.
int WinPdfLibrary::QPdfPageRotation() {
    if (!model_ || !model_->isValidIndex(selected_ - 1))
        return 0;
    return model_->rotation(selected_ - 1);
}

void WinPdfLibrary::readOutline() {
    outline_.clear();
    if (!model_)
        return;
    const platform::PdfOutline outline = model_->outline();
    std::set<int> visited;
    // Appends one level under the table's entry `parent` (0: the top) and
    // gives the ids of the entries appended.
    struct Level {
        int parent;
        std::vector<platform::PdfOutlineItem> items;
    };
    // A stack of levels replaces recursion, so deep nesting does not use up the call stack.
    // Siblings are numbered together, and the level pushed last is taken first: with A and B at
    // the top, each with one child, A is 1, B is 2, B's child 3 and A's child 4.
    std::vector<Level> pending{{0, outline.topLevel()}};
    while (!pending.empty()) {
        Level level = std::move(pending.back());
        pending.pop_back();
        int previous = 0;
        for (const auto& item : level.items) {
            // Stopping here leaves a usable table, because links are only ever set to entries
            // already appended.
            if (static_cast<int>(outline_.size()) >= platform::kPdfOutlineMaxItems)
                return;
            // An item met again is passed over before `previous` changes, so its neighbours link
            // to each other, and an outline that loops back on itself still ends.
            if (!visited.insert(item.id).second)
                continue;
            OutlineEntry entry;
            entry.title = item.title;
            const int index = model_->pageIndexForOutline(item);
            entry.page = index >= 0 ? index + 1 : 0;
            entry.prev = previous;
            outline_.push_back(entry);
            // Taken after the push, so the size is the new entry's id.
            const int id = static_cast<int>(outline_.size());
            // The first entry kept on a level becomes its parent's first child; later ones are
            // reached through `next`.
            if (previous != 0)
                outline_[previous - 1].next = id;
            else if (level.parent != 0)
                outline_[level.parent - 1].firstChild = id;
            previous = id;
            if (item.hasChildren)
                pending.push_back({id, outline.children(item.id)});
        }
    }
}

// The pointer leads into outline_ and is good only until the next readOutline(), which clears the
// table.
const WinPdfLibrary::OutlineEntry* WinPdfLibrary::outlineEntry(int id) const {
    if (id < 1 || id > static_cast<int>(outline_.size()))
        return nullptr;
    return &outline_[id - 1];
}

int WinPdfLibrary::QPdfOutlineGetFirst() {
    // Each listing reads the outline afresh, so targets follow moved pages.
    readOutline();
    // The top level is read first, so its first entry has id 1. Ids from an earlier listing may
    // now name other entries.
    return outline_.empty() ? 0 : 1;
}

int WinPdfLibrary::QPdfOutlineGetFirstChild(int entry) {
    const OutlineEntry* e = outlineEntry(entry);
    return e ? e->firstChild : 0;
}

int WinPdfLibrary::QPdfOutlineGetNext(int entry) {
    const OutlineEntry* e = outlineEntry(entry);
    return e ? e->next : 0;
}

int WinPdfLibrary::QPdfOutlineGetPrev(int entry) {
    const OutlineEntry* e = outlineEntry(entry);
    return e ? e->prev : 0;
}

QString WinPdfLibrary::QPdfOutlineTitle(int entry) {
    const OutlineEntry* e = outlineEntry(entry);
    return e ? e->title : QString();
}

// A destination is numbered as its entry; an entry without a page has none.
int WinPdfLibrary::QPdfOutlineDest(int entry) {
    const OutlineEntry* e = outlineEntry(entry);
    return e && e->page != 0 ? entry : 0;
}

int WinPdfLibrary::QPdfGetDestPage(int destination) {
    const OutlineEntry* e = outlineEntry(destination);
    return e ? e->page : 0;
}

// A GoTo action is read as the entry's destination, so an action is numbered
// as its entry too.
int WinPdfLibrary::QpdfOutLineGetActionId(int entry) {
    return QPdfOutlineDest(entry);
}

// The text is "GoTo" exactly when QpdfGetActionDest gives a destination for the same number.
QString WinPdfLibrary::GetActionId(int action) {
    return QPdfOutlineDest(action) != 0 ? QStringLiteral("GoTo") : QString();
}

int WinPdfLibrary::QpdfGetActionDest(int action) {
    return QPdfOutlineDest(action);
}

// Translated on each call, so the text follows the translators installed at that moment. An
// unknown code gives a null string.
QString WinPdfLibrary::QPdfStringError_(int code) {
    switch (code) {
    case kOpenError:
        return QCoreApplication::translate("WinPdfLibrary", "The document could not be opened.");
    case kWriteError:
        return QCoreApplication::translate("WinPdfLibrary", "The document could not be written.");
    default:
        return {};
    }
}
