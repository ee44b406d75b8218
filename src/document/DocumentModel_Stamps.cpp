// The stamps and thumbnails of the document model, and what the writer takes
// from it.

#include "document/DocumentModel.h"

#include "engine/MyPDFPageMBS.h"
#include "model/CustomPic.h"

#include <algorithm>

// The single path by which addStamp, removeStamp and setStampRect change a page, so each change
// ends in touch and stampsChanged. The edit runs before the signal, so receivers see the finished
// list. It is handed a reference into entries_, so it must not add, remove or reorder pages. An
// empty function still marks the page as touched and emits.
bool DocumentModel::editStamps(int index, const std::function<void(PicturesToDraw&)>& edit) {
    if (!checkIndex(index, "edit stamps"))
        return false;
    PageEntry& e = entries_[static_cast<size_t>(index)];
    if (edit)
        edit(e.stamps);
    // A thumbnail shows the page with its stamps: any edit makes it stale.
    touch(e);
    emit stampsChanged(e.id);
    return true;
}

const PicturesToDraw* DocumentModel::stamps(int index) const {
    return checkIndex(index, "stamps") ? &entries_[static_cast<size_t>(index)].stamps : nullptr;
}

// A null slot counts as a stamp here, because only the emptiness of the list is tested.
int DocumentModel::lastStampedPage() const {
    for (int p = pageCount() - 1; p >= 0; --p) {
        if (!entries_[static_cast<size_t>(p)].stamps.ThePictures.empty())
            return p;
    }
    return -1;
}

// Takes the highest Multiple in the whole document plus one: groups 3 and 7 give 8, and no stamps
// at all give 1. Nothing is reserved, so two calls with no stamp added between them return the
// same number.
qint64 DocumentModel::newGroupNumber() const {
    qint64 last = 0;
    for (const PageEntry& entry : entries_) {
        for (const auto& stamp : entry.stamps.ThePictures)
            last = std::max(last, stamp ? stamp->Multiple : 0);
    }
    return last + 1;
}

int DocumentModel::addStamp(int index, std::shared_ptr<CustomPic> stamp) {
    if (!stamp) {
        log(QStringLiteral("Document: add stamp: no stamp given; nothing done"));
        return -1;
    }
    // Stays -1 when editStamps refuses the index, because the lambda that sets it then never runs.
    int added = -1;
    // Every stamp lies wholly on its page, wherever it came from: one larger
    // than the page is made smaller, as the toolbar makes it.
    if (isValidIndex(index))
        stamp->TheRect = wholeOnPage(index, stamp->TheRect);
    editStamps(index, [&](PicturesToDraw& list) {
        list.ThePictures.push_back(std::move(stamp));
        added = static_cast<int>(list.ThePictures.size()) - 1;
    });
    return added;
}

std::shared_ptr<CustomPic> DocumentModel::removeStamp(int index, int stampIndex) {
    const PicturesToDraw* list = stamps(index);
    if (!list)
        return nullptr;
    if (stampIndex < 0 || stampIndex >= static_cast<int>(list->ThePictures.size())) {
        log(QStringLiteral("Document: remove stamp: no stamp %1 on page index %2; nothing done")
                .arg(stampIndex)
                .arg(index));
        return nullptr;
    }
    std::shared_ptr<CustomPic> removed;
    editStamps(index, [&](PicturesToDraw& l) {
        // The shared pointer is copied out before the erase, so the stamp outlives its slot and
        // can be handed to the caller.
        removed = l.ThePictures[static_cast<size_t>(stampIndex)];
        l.ThePictures.erase(l.ThePictures.begin() + stampIndex);
    });
    return removed;
}

// An empty slot is refused like an index out of range, since the edit dereferences the stamp.
bool DocumentModel::setStampRect(int index, int stampIndex, const QRectF& rect) {
    const PicturesToDraw* list = stamps(index);
    if (!list)
        return false;
    if (stampIndex < 0 || stampIndex >= static_cast<int>(list->ThePictures.size()) ||
        !list->ThePictures[static_cast<size_t>(stampIndex)]) {
        log(QStringLiteral("Document: move stamp: no stamp %1 on page index %2; nothing done")
                .arg(stampIndex)
                .arg(index));
        return false;
    }
    return editStamps(index, [&](PicturesToDraw& l) {
        l.ThePictures[static_cast<size_t>(stampIndex)]->TheRect = rect;
    });
}

// Entry i belongs to page i: a page without stamps still adds an empty list, or later pages would
// get the wrong pictures. Null stamps are skipped, so a picture's position can differ from its
// stamp's.
platform::PdfPagePictures DocumentModel::picturesForOutput() const {
    platform::PdfPagePictures out;
    out.reserve(entries_.size());
    for (const PageEntry& e : entries_) {
        std::vector<platform::PdfPicture> pictures;
        for (const auto& stamp : e.stamps.ThePictures) {
            if (stamp)
                pictures.push_back(Marquillo::PictureForOutput(*stamp));
        }
        out.push_back(std::move(pictures));
    }
    return out;
}

// Pages are found by id because their index can change while a render runs. With revision 5 held,
// a picture made at 4 is refused and another made at 5 replaces it.
bool DocumentModel::setThumbnail(PageId id, const QImage& thumbnail, quint64 madeAtRevision) {
    const int index = indexOf(id);
    if (index < 0)
        return false; // the page went while its thumbnail was made
    PageEntry& e = entries_[static_cast<size_t>(index)];
    // Renders finish in any order: one made before the picture held must not
    // replace it (the page would show a stamp state it left).
    if (!e.thumbnail.isNull() && madeAtRevision < e.thumbnailRevision)
        return false;
    e.thumbnail = thumbnail;
    e.thumbnailRevision = madeAtRevision;
    emit thumbnailChanged(id);
    return true;
}

void DocumentModel::clearThumbnails() {
    for (PageEntry& e : entries_) {
        if (e.thumbnail.isNull())
            continue;
        // thumbnailRevision keeps its old value, but setThumbnail compares revisions only while a
        // picture is held, so the next one is accepted whatever its revision.
        e.thumbnail = QImage();
        emit thumbnailChanged(e.id);
    }
}

std::vector<int> DocumentModel::pagesWantingThumbnails() const {
    std::vector<int> wanting;
    for (int i = 0; i < pageCount(); ++i) {
        if (entries_[static_cast<size_t>(i)].thumbnailStale())
            wanting.push_back(i);
    }
    return wanting;
}
