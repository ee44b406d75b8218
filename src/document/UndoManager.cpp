#include "document/UndoManager.h"

#include "document/DocumentModel.h"
#include "model/CustomPic.h"

#include <algorithm>

namespace {

using Stamps = std::vector<std::shared_ptr<CustomPic>>;

Stamps::iterator find(Stamps& stamps, const std::shared_ptr<CustomPic>& stamp) {
    return std::find(stamps.begin(), stamps.end(), stamp);
}

} // namespace

UndoAction::UndoAction(qint64 action, qint64 pageInd, qint64 picInd, const QRectF& position,
                       double moveX, double moveY, std::shared_ptr<CustomPic> pic)
    : ThePageInd(pageInd), ThePicInd(picInd), ThePosition(position), TheAction(action),
      ThePic(std::move(pic)), TheMoveX(moveX), TheMoveY(moveY) {}

void UndoManager::AddUndoAction(qint64 action, int page, int index, const QRectF& rect, double dx,
                                double dy, std::shared_ptr<CustomPic> pic) {
    const PicturesToDraw* stamps = model_.stamps(page);
    if (!stamps)
        return; // the model wrote why
    if (!pic && index >= 0 && index < static_cast<int>(stamps->ThePictures.size()))
        pic = stamps->ThePictures[static_cast<size_t>(index)];
    if (!pic) {
        model_.log(QStringLiteral("Undo: record %1 names no stamp (page index %2, stamp %3); "
                                  "not recorded")
                       .arg(action)
                       .arg(page)
                       .arg(index));
        return;
    }
    // A change made after undos starts a new history: the undone records can
    // no longer be redone in order, so they go.
    records_.erase(records_.begin() + (current_ + 1), records_.end());
    ::UndoAction record(action, page, index, rect, dx, dy, std::move(pic));
    record.ThePageId = model_.idAt(page);
    records_.push_back(std::move(record));
    current_ = static_cast<qint64>(records_.size()) - 1;
}

bool UndoManager::UndoAction() {
    while (current_ >= 0) {
        const ::UndoAction& record = records_[static_cast<size_t>(current_)];
        --current_;
        if (undo(record))
            return true;
    }
    return false;
}

bool UndoManager::RedoAction() {
    while (canRedo()) {
        ++current_;
        if (redo(records_[static_cast<size_t>(current_)]))
            return true;
    }
    return false;
}

bool UndoManager::undo(const ::UndoAction& record) {
    const int page = model_.indexOf(record.ThePageId);
    bool applied = false;
    if (page >= 0) {
        model_.editStamps(page, [&](PicturesToDraw& list) {
            Stamps& stamps = list.ThePictures;
            const auto at = find(stamps, record.ThePic);
            const bool present = at != stamps.end();
            switch (record.TheAction) {
            case ::UndoAction::Added:
                if (present)
                    stamps.erase(at);
                applied = present;
                break;
            case ::UndoAction::Moved:
                if (present)
                    (*at)->TheRect = record.ThePosition;
                applied = present;
                break;
            case ::UndoAction::Removed: {
                if (present)
                    break;
                const auto where =
                    std::clamp<qint64>(record.ThePicInd, 0, static_cast<qint64>(stamps.size()));
                stamps.insert(stamps.begin() + where, record.ThePic);
                applied = true;
                break;
            }
            default:
                break;
            }
        });
    }
    if (!applied)
        model_.log(QStringLiteral("Undo: record %1 of page index %2 skipped: its page or stamp "
                                  "is gone")
                       .arg(record.TheAction)
                       .arg(record.ThePageInd));
    return applied;
}

bool UndoManager::redo(const ::UndoAction& record) {
    const int page = model_.indexOf(record.ThePageId);
    bool applied = false;
    if (page >= 0) {
        model_.editStamps(page, [&](PicturesToDraw& list) {
            Stamps& stamps = list.ThePictures;
            const auto at = find(stamps, record.ThePic);
            const bool present = at != stamps.end();
            switch (record.TheAction) {
            case ::UndoAction::Added:
                if (!present)
                    stamps.push_back(record.ThePic);
                applied = !present;
                break;
            case ::UndoAction::Moved:
                if (present)
                    (*at)->TheRect =
                        record.ThePosition.translated(record.TheMoveX, record.TheMoveY);
                applied = present;
                break;
            case ::UndoAction::Removed:
                if (present)
                    stamps.erase(at);
                applied = present;
                break;
            default:
                break;
            }
        });
    }
    if (!applied)
        model_.log(QStringLiteral("Redo: record %1 of page index %2 skipped: its page or stamp "
                                  "is gone")
                       .arg(record.TheAction)
                       .arg(record.ThePageInd));
    return applied;
}
