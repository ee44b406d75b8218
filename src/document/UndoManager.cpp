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
        switch (apply(record, true)) {
        case Applied::Done:
            return changed();
        case Applied::Refused:
            ++current_;
            return false;
        case Applied::Skipped:
            break;
        }
    }
    return false;
}

bool UndoManager::RedoAction() {
    while (canRedo()) {
        ++current_;
        switch (apply(records_[static_cast<size_t>(current_)], false)) {
        case Applied::Done:
            return changed();
        case Applied::Refused:
            --current_;
            return false;
        case Applied::Skipped:
            break;
        }
    }
    return false;
}

// The stamps differ from what was saved: a save followed by an undo must
// still ask before the window closes.
bool UndoManager::changed() {
    model_.setModified(true);
    return true;
}

// Whether `record` can be undone (or redone) on `stamps`: its stamp must be
// there to take out or move, and absent to put back.
bool UndoManager::applies(const ::UndoAction& record, const PicturesToDraw& stamps, bool undoing) {
    const auto& list = stamps.ThePictures;
    const bool present = std::find(list.begin(), list.end(), record.ThePic) != list.end();
    switch (record.TheAction) {
    case ::UndoAction::Added:
        return undoing == present;
    case ::UndoAction::Moved:
        return present;
    case ::UndoAction::Removed:
        return undoing != present;
    default:
        return false;
    }
}

UndoManager::Applied UndoManager::apply(const ::UndoAction& record, bool undoing) {
    const int page = model_.indexOf(record.ThePageId);
    if (page < 0 || !applies(record, *model_.stamps(page), undoing)) {
        model_.log(QStringLiteral("%1: record %2 of page index %3 skipped: its page or stamp is "
                                  "gone")
                       .arg(undoing ? QStringLiteral("Undo") : QStringLiteral("Redo"))
                       .arg(record.TheAction)
                       .arg(record.ThePageInd));
        return Applied::Skipped;
    }
    const bool broughtBack = record.TheAction != ::UndoAction::Moved &&
                             (record.TheAction == ::UndoAction::Added) != undoing;
    const bool edited = model_.editStamps(page, [&](PicturesToDraw& list) {
        Stamps& stamps = list.ThePictures;
        const bool adding = (record.TheAction == ::UndoAction::Added) != undoing;
        if (record.TheAction == ::UndoAction::Moved) {
            (*find(stamps, record.ThePic))->TheRect =
                undoing ? record.ThePosition
                        : record.ThePosition.translated(record.TheMoveX, record.TheMoveY);
        } else if (!adding) {
            stamps.erase(find(stamps, record.ThePic));
        } else if (record.TheAction == ::UndoAction::Added) {
            stamps.push_back(record.ThePic); // redone: appended, as when it was made
        } else {
            // A removal undone: back at its own index, so that removals made
            // from the end of a list and undone newest first restore its order.
            const auto where =
                std::clamp<qint64>(record.ThePicInd, 0, static_cast<qint64>(stamps.size()));
            stamps.insert(stamps.begin() + where, record.ThePic);
        }
    });
    if (!edited)
        return Applied::Skipped;
    if (broughtBack && StampBroughtBack && !StampBroughtBack(page, record.ThePic)) {
        model_.editStamps(page, [&](PicturesToDraw& list) {
            list.ThePictures.erase(find(list.ThePictures, record.ThePic));
        });
        return Applied::Refused;
    }
    return Applied::Done;
}
