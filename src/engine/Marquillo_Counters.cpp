#include "engine/Marquillo.h"

#include "common/ProgramState.h"
#include "model/CustomPic.h"
#include "model/PicturesToDraw.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"

// Counters of placed stamps. The stamps of one preset carry consecutive
// numbers in document order (page order, then placement order on a page).
// When a stamp is inserted before, or removed from before, later stamps of
// its preset, those are renumbered where they stand: each keeps its place in
// its page's list, its group, title, default position, offsets and selection,
// and only its number and picture change. No loop here yields to the event
// loop, so nothing else can change the lists while they are walked.

namespace Marquillo {

namespace {

// Page-number stamps carry no preset (StampyId 0), even for a preset that
// has no ID yet.
bool BelongsTo(const CustomPic& stamp, qint64 presetId) {
    return stamp.StampyId == presetId && !stamp.IsPageNumberPic;
}

// True when a stamp of the preset on pages [first, last] satisfies `test`.
template <class Test>
bool AnyStamp(const std::vector<PicturesToDraw>& pages, qint64 first, qint64 last, qint64 presetId,
              Test test) {
    for (qint64 i = std::max<qint64>(first, 0); i <= last && i < static_cast<qint64>(pages.size());
         ++i) {
        for (const auto& stamp : pages[i].ThePictures) {
            if (stamp && BelongsTo(*stamp, presetId) && test(*stamp)) {
                return true;
            }
        }
    }
    return false;
}

// Walks, on the pages after `page`, the run of the preset's stamps that
// starts with number `from`: each stamp numbered like the run's next number,
// in document order, is handed to `visit` with that number. Returns the
// run's next number afterwards.
template <class Pages, class Visit>
qint64 WalkRun(Pages& pages, qint64 page, qint64 presetId, qint64 from, Visit visit) {
    qint64 next = from;
    for (qint64 i = page + 1; i < static_cast<qint64>(pages.size()); ++i) {
        for (const auto& stamp : pages[i].ThePictures) {
            if (stamp && BelongsTo(*stamp, presetId) && stamp->TheCounter == next) {
                visit(*stamp, next);
                ++next;
            }
        }
    }
    return next;
}

// Renumbers that run: each stamp gets its number plus `step`.
qint64 RenumberRun(const ProgramState& state, std::vector<PicturesToDraw>& pages, qint64 page,
                   const Stampy& preset, qint64 from, qint64 step) {
    return WalkRun(pages, page, preset.ID, from, [&](CustomPic& stamp, qint64 number) {
        RecomposeStamp(state, stamp, preset, number + step);
    });
}

// Whether a stamp of `preset` placed on `page` now pushes on later stamps
// (UpdateStampsInWindowInsert).
bool PushesOn(const std::vector<PicturesToDraw>& pages, qint64 page, const Stampy& preset) {
    const qint64 C = preset.Counter;
    const qint64 last = static_cast<qint64>(pages.size()) - 1;
    if (page < 0 || page > last) {
        return false; // not a page of the document
    }
    const auto numbered = [](qint64 n) {
        return [n](const CustomPic& s) { return s.TheCounter == n; };
    };
    const auto any = [](const CustomPic&) { return true; };

    const bool taken = AnyStamp(pages, page + 1, last, preset.ID, numbered(C));
    // A page with no earlier stamp of the preset starts the numbering, like
    // the first page does.
    const bool firstOfPreset = !AnyStamp(pages, 0, page - 1, preset.ID, any);
    const bool runContinues = AnyStamp(pages, 0, page - 1, preset.ID, numbered(C - 1));
    return taken && (runContinues || firstOfPreset);
}

} // namespace

bool RecomposeStamp(const ProgramState& state, CustomPic& stamp, const Stampy& preset,
                    qint64 counter) {
    const StampRecipe recipe =
        RecipeForPreset(state, preset, counter, stamp.TheText, stamp.ThePrefix, stamp.TheSuffix,
                        stamp.TheDate, stamp.TheTime);
    const ComposeResult composed = ComposeStamp(recipe);
    stamp.TheCounter = counter;
    if (composed.error != ComposeError::None) {
        return false;
    }
    // Only the rows that the new number changes are the stamp's own.
    stamp.Picture = PictureForPlacingLike(composed.stamp, stamp.Picture);
    return true;
}

qint64 UpdateStampsInWindowInsert(const ProgramState& state, std::vector<PicturesToDraw>& pages,
                                  qint64 page, const Stampy& preset) {
    if (!PushesOn(pages, page, preset)) {
        return -1;
    }
    return RenumberRun(state, pages, page, preset, preset.Counter, +1);
}

qint64 InsertPushEnd(const std::vector<PicturesToDraw>& pages, qint64 page, const Stampy& preset) {
    if (!PushesOn(pages, page, preset)) {
        return -1;
    }
    return WalkRun(pages, page, preset.ID, preset.Counter, [](const CustomPic&, qint64) {});
}

qint64 GetLastCounterUsed(const std::vector<PicturesToDraw>& pages, const Stampy& preset) {
    qint64 last = 0;
    for (const PicturesToDraw& list : pages) {
        for (const auto& stamp : list.ThePictures) {
            if (stamp && BelongsTo(*stamp, preset.ID)) {
                last = stamp->TheCounter;
            }
        }
    }
    return last;
}

std::optional<qint64> UpdateStampsInWindow(const ProgramState& state, const CustomPic& removed,
                                           std::vector<PicturesToDraw>& pages, qint64 page) {
    if (removed.IsPageNumberPic) {
        // A page number belongs to no preset: its StampyId of 0 must not
        // reach a preset that has no ID yet and reset that preset's counter.
        return std::nullopt;
    }
    Stampy* preset = nullptr;
    for (const auto& candidate : StampyModule::TheStampies) {
        if (candidate && candidate->ID == removed.StampyId) {
            preset = candidate.get();
            break;
        }
    }
    if (!preset || page < 0 || page >= static_cast<qint64>(pages.size())) {
        return std::nullopt; // no preset of that id, or no such page
    }
    const qint64 R = removed.TheCounter;
    const qint64 next = RenumberRun(state, pages, page, *preset, R + 1, -1) - 1;
    if (!preset->CounterAutoIncrement) {
        return std::nullopt; // the counter stays as the user set it
    }
    return next;
}

} // namespace Marquillo
