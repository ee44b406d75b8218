#include "pageview/StampCreation.h"

#include "common/ProgramState.h"
#include "document/CounterMove.h"
#include "document/DocumentModel.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule_Shared.h"

#include <QCoreApplication>

std::shared_ptr<CustomPic> StampCreation::Composed(int pageIndex,
                                                   const platform::RowSharedImage& ready) {
    if (!doc_.isValidIndex(pageIndex)) {
        state_.WriteCommandLineDebugLog(
            QStringLiteral("Corvelle : CreateNewPic_Sub : no page %1; nothing placed")
                .arg(pageIndex));
        state_.ShowMessage(QCoreApplication::translate(
                               "CCVavUdo", "The stamp could not be placed: page %1 does not exist.")
                               .arg(pageIndex + 1));
        return nullptr;
    }
    auto stamp = std::make_shared<CustomPic>();
    if (!ready.isNull()) {
        stamp->Picture = ready;
    } else {
        const auto composed = Marquillo::ComputeTheDrawingPic(state_);
        if (!composed.ok()) {
            state_.ShowMessage(composed.message);
            return nullptr;
        }
        // Held packed: pixels are made again only when the stamp is painted or written.
        stamp->Picture =
            platform::RowSharedImage::Packed(Marquillo::PictureForPlacing(*composed.picture));
    }
    const Stampy& preset = *StampyModule_Shared::TheCurrentStamp;
    stamp->TheCounter = preset.Counter;
    preset.WriteInto(*stamp, state_.d);
    return stamp;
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

// The new stamp's undo step carries the counter's move, so that undoing it
// gives its number back and redoing it takes the number again.
void StampCreation::Record(int pageIndex, const QRectF& rect) {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    const std::optional<qint64> before =
        preset ? std::optional<qint64>(preset->Counter) : std::nullopt;
    IncrementCounter();
    const auto& list = doc_.stamps(pageIndex)->ThePictures;
    const int n = static_cast<int>(list.size()) - 1;
    std::optional<CounterMove> moved;
    if (before && preset)
        moved = CounterMove{preset->ID, *before, preset->Counter, {}};
    doc_.TheUndoManager().AddUndoAction(1, pageIndex, n, rect, 0, 0, list.back(), moved);
    doc_.setModified(true);
}

void StampCreation::FollowStoredCounter() {
    const auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!preset)
        return;
    const qint64 own = preset->Counter;
    preset->FollowStoredCounter(state_);
    if (preset->Counter == own)
        return;
    state_.Pref_Counter = preset->Counter;
    if (showCounter_)
        showCounter_(preset->Counter);
}

void StampCreation::IncrementCounter() {
    auto& preset = StampyModule_Shared::TheCurrentStamp;
    if (!state_.Pref_IncrementAuto || !preset)
        return;
    preset->IncrementCounter(state_);
    if (showCounter_)
        showCounter_(state_.Pref_Counter);
}
