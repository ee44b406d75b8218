/*
 * Records how a step changed a preset's counter and the numbers on its placed stamps, and puts
 * those numbers back in either direction. A CounterSnapshot is built before the step; Move() then
 * compares it with the document after the step and yields the CounterMove that ApplyCounterMove
 * later replays. Stamps are matched by object identity, and page-number stamps take no part in the
 * record.
 */
#include "document/CounterMove.h"

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "engine/Marquillo.h"
#include "model/CustomPic.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"

#include <algorithm>

namespace {

Stampy* PresetOf(qint64 id) {
    for (const auto& preset : StampyModule::TheStampies) {
        if (preset && preset->ID == id)
            return preset.get();
    }
    return nullptr;
}

template <class Visit>
void ForEachStampOf(const DocumentModel& model, qint64 presetId, Visit visit) {
    for (int page = 0; page < model.pageCount(); ++page) {
        for (const auto& stamp : model.stamps(page)->ThePictures) {
            if (stamp && stamp->StampyId == presetId && !stamp->IsPageNumberPic)
                visit(page, stamp);
        }
    }
}

} // namespace

CounterSnapshot::CounterSnapshot(const DocumentModel& model, qint64 presetId)
    : presetId_(presetId) {
    const Stampy* preset = PresetOf(presetId);
    if (!preset)
        return;
    counter_ = preset->Counter;
    // The keys are bare addresses, used for comparison only; the snapshot does not keep the stamps
    // alive.
    ForEachStampOf(model, presetId, [&](int, const std::shared_ptr<CustomPic>& stamp) {
        numbers_[stamp.get()] = stamp->TheCounter;
    });
}

std::optional<CounterMove> CounterSnapshot::Move(const DocumentModel& model) const {
    const Stampy* preset = PresetOf(presetId_);
    // An empty counter_ means the constructor found no preset; the second test covers one removed
    // since then.
    if (!counter_ || !preset)
        return std::nullopt;
    CounterMove move;
    move.presetId = presetId_;
    move.before = *counter_;
    move.after = preset->Counter;
    ForEachStampOf(model, presetId_, [&](int, const std::shared_ptr<CustomPic>& stamp) {
        // Stamps placed by the step itself are not in the snapshot and are skipped, as are
        // unchanged ones. A stamp that went from 5 to 6 is recorded as {stamp, 5, 6}.
        const auto was = numbers_.find(stamp.get());
        if (was != numbers_.end() && was->second != stamp->TheCounter)
            move.renumbered.push_back({stamp, was->second, stamp->TheCounter});
    });
    return move;
}

Stampy* ApplyCounterMove(const ProgramState& state, DocumentModel& model, const CounterMove& move,
                         bool undoing) {
    Stampy* preset = PresetOf(move.presetId);
    if (!preset)
        return nullptr; // the preset went: its stamps keep their numbers
    for (const CounterMove::Renumbered& r : move.renumbered) {
        // The record holds no page index, so a stamp is still found after its page has moved.
        for (int page = 0; page < model.pageCount(); ++page) {
            const auto& list = model.stamps(page)->ThePictures;
            if (std::find(list.begin(), list.end(), r.stamp) == list.end())
                continue;
            // The edit goes through the model so that the change is signalled; the list argument
            // is unused because the stamp is reached through its own pointer.
            model.editStamps(page, [&](PicturesToDraw&) {
                Marquillo::RecomposeStamp(state, *r.stamp, *preset, undoing ? r.before : r.after);
            });
            break;
        }
    }
    return preset;
}
