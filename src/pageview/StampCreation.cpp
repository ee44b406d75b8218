#include "pageview/StampCreation.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "document/DocumentStamping.h"
#include "engine/Marquillo.h"
#include "model/CustomPic.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"

std::shared_ptr<CustomPic> StampCreation::Composed(int pageIndex,
                                                   const platform::RowSharedImage& ready) {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset) {
        state_.ShowMessage(Marquillo::NoPresetMessage());
        return nullptr;
    }
    return DocumentStamping(state_, doc_).Composed(*preset, pageIndex, ready);
}

std::optional<QRectF> StampCreation::PlaceCentred(int pageIndex, QPointF point,
                                                  const std::optional<QRectF>& givenRect,
                                                  const QString& position) {
    auto stamp = Composed(pageIndex);
    if (!stamp)
        return std::nullopt;
    stamp->StampyId = 0; // counted with no preset
    stamp->AddDefaultStampingPos(position, 0, 0);
    // A given rectangle is copied: the caller's rectangle stays its own.
    stamp->TheRect = givenRect
                         ? *givenRect
                         : CentredRect(point, {stamp->Picture.width(), stamp->Picture.height()});
    // The rectangle asked for; the model keeps the stamp wholly on its page.
    const QRectF rect = stamp->TheRect;
    doc_.addStamp(pageIndex, std::move(stamp));
    return rect;
}

QRectF StampCreation::CentredRect(QPointF point, QSize picture) {
    // Each value cut toward zero: the size from the picture's pixels, the
    // corner from the size already cut.
    const double factor = static_cast<double>(Marquillo::BigPicFactor);
    const int width = static_cast<int>(picture.width() / factor);
    const int height = static_cast<int>(picture.height() / factor);
    return QRectF(static_cast<int>(point.x() - width * 0.5),
                  static_cast<int>(point.y() - height * 0.5), width, height);
}

// The new stamp's undo step; undoing it never gives its number back.
void StampCreation::Record(int pageIndex, const QRectF& rect) {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset) {
        doc_.TheUndoManager().AddUndoAction(
            1, pageIndex, static_cast<int>(doc_.stamps(pageIndex)->ThePictures.size()) - 1, rect, 0,
            0, doc_.stamps(pageIndex)->ThePictures.back());
        doc_.setModified(true);
        return;
    }
    DocumentStamping(state_, doc_).RecordPlaced(*preset, pageIndex, rect);
    Show();
}

void StampCreation::FollowStoredCounter() {
    if (const auto& preset = StampyModule_Shared::TheCurrentStamp) {
        DocumentStamping(state_, doc_).FollowStoredCounter(*preset);
        Show();
    }
}

void StampCreation::Show() const {
    if (showCounter_ && StampyModule_Shared::TheCurrentStamp)
        showCounter_(StampyModule_Shared::TheCurrentStamp->Counter);
}
