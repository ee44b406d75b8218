/*
 * Edits the stamps of a whole document in two ways. Clearing and moving share one backward walk
 * over the selected stamps, and each change is recorded for undo just before it is made.
 * Renumbering instead picks stamps by preset: the page range is clipped, the matching stamps are
 * counted to see whether their numbers fit, and only then is each one replaced by a newly composed
 * stamp. That check must come before the first edit, because replacements are not recorded for
 * undo.
 */
#include "document/DocumentStampCommands.h"

#include "common/CounterRange.h"
#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "engine/Marquillo.h"
#include "model/CustomPic.h"
#include "model/Stampy.h"

#include <algorithm>
#include <tuple>

namespace {

// Runs `act` on every selected stamp: pages in order, each page's stamps
// from its last down, so that removing one never shifts a stamp still to be
// visited; `pageDone` after each page. The number of stamps `act` counted.
int ForEachSelected(
    DocumentModel& model,
    const std::function<bool(int page, int index, const std::shared_ptr<CustomPic>&)>& act,
    const std::function<void(int page)>& pageDone = {}) {
    int count = 0;
    for (int page = 0; page < model.pageCount(); ++page) {
        const auto& list = model.stamps(page)->ThePictures;
        for (int k = static_cast<int>(list.size()) - 1; k >= 0; --k) {
            // A copy of the pointer, not a reference into the list: `act` may remove the entry,
            // and the stamp must outlive that.
            const std::shared_ptr<CustomPic> stamp = list[static_cast<size_t>(k)];
            if (stamp && stamp->IsSelected && act(page, k, stamp))
                ++count;
        }
        if (pageDone)
            pageDone(page);
    }
    return count;
}

} // namespace

int ClearSelectedStamps(DocumentModel& model, const std::function<void(int page)>& pageDone,
                        const std::function<void(int page, int index)>& removed) {
    return ForEachSelected(
        model,
        [&](int page, int k, const std::shared_ptr<CustomPic>& stamp) {
            // Recorded while `k` is still the stamp's index. With stamps 1 and 3 selected, the
            // records are 3 then 1, so undoing puts 1 back first and index 3 is right again.
            model.TheUndoManager().AddUndoAction(3, page, k, stamp->TheRect, 0, 0, stamp);
            model.removeStamp(page, k);
            model.setModified(true);
            if (removed)
                removed(page, k);
            return true;
        },
        pageDone);
}

int MoveSelectedStamps(DocumentModel& model, double dx, double dy) {
    return ForEachSelected(model, [&](int page, int k, const std::shared_ptr<CustomPic>& stamp) {
        const QRectF before = stamp->TheRect;
        const QRectF after = model.keptOnPage(page, before.translated(dx, dy));
        if (after == before)
            return false; // at the page's edge already
        model.setModified(true);
        // The record holds the move really made, not the one asked: if `keptOnPage` allows 4 of 10
        // points, 4 is stored.
        model.TheUndoManager().AddUndoAction(2, page, k, before, after.left() - before.left(),
                                             after.top() - before.top(), stamp);
        model.setStampRect(page, k, after);
        return true;
    });
}

std::pair<int, int> RenumberRange(const DocumentModel& model, const RenumberRequest& request) {
    // Pages outside the document are clipped away, never indexed.
    const qint64 first = std::max<qint64>(request.fromPage, 1) - 1;
    // Clipping is done in 64 bits, so the casts to int below only see page indexes. In a 10-page
    // document, pages 0 to 99 give 0 to 9; pages 12 to 15 give 11 and 9, which is empty.
    const qint64 last = std::min<qint64>(request.toPage, model.pageCount()) - 1;
    if (first > last)
        return {0, -1};
    return {static_cast<int>(first), static_cast<int>(last)};
}

namespace {

bool Matches(const std::shared_ptr<CustomPic>& stamp, qint64 presetId) {
    return stamp && stamp->StampyId == presetId;
}

// A stamp of `preset` numbered `counter`, made now, at `rect`.
std::shared_ptr<CustomPic> MadeAfresh(const ProgramState& state, const Stampy& preset,
                                      qint64 counter, const QRectF& rect) {
    auto stamp = std::make_shared<CustomPic>();
    stamp->TheRect = rect;
    preset.WriteInto(*stamp, state.d);
    // Set after `WriteInto`, so that group 0 stands whatever the preset wrote.
    stamp->Multiple = 0;
    if (!Marquillo::RecomposeStamp(state, *stamp, preset, counter))
        return nullptr;
    stamp->AddDefaultStampingPos(Marquillo::GetTheStampingPosition(state), 0, 0);
    return stamp;
}

} // namespace

QString RenumberRefused(const DocumentModel& model, const RenumberRequest& request) {
    const auto [first, last] = RenumberRange(model, request);
    qint64 stamps = 0;
    for (int page = first; page <= last; ++page)
        stamps += std::count_if(
            model.stamps(page)->ThePictures.begin(), model.stamps(page)->ThePictures.end(),
            [&](const auto& stamp) { return Matches(stamp, request.presetId); });
    if (CounterRange::PrintsFit(request.counter, 1, stamps))
        return {};
    QString why = CounterRange::RunRefused(request.counter, stamps) + QLatin1Char('.');
    // The text is never empty here, since a full stop was just appended.
    why[0] = why.at(0).toUpper();
    return why;
}

RenumberResult RenumberStamps(const ProgramState& state, DocumentModel& model, Stampy& preset,
                              const RenumberRequest& request,
                              const std::function<void(int page)>& stepped) {
    RenumberResult result;
    std::tie(result.firstIndex, result.lastIndex) = RenumberRange(model, request);
    result.nextCounter = request.counter;
    RenumberRequest asked = request;
    // The check must count the same stamps as the loop below, which matches by `preset.ID`
    // whatever ID the request carries.
    asked.presetId = preset.ID;
    result.refused = RenumberRefused(model, asked);
    if (!result.refused.isEmpty())
        return result;
    qint64 running = request.counter;
    for (int page = result.firstIndex; page <= result.lastIndex; ++page) {
        // The stamps present when the page is reached, each made afresh once.
        std::vector<std::shared_ptr<CustomPic>> matching;
        // Collected first because the loop below erases from and appends to this same list.
        for (const auto& stamp : model.stamps(page)->ThePictures) {
            if (Matches(stamp, preset.ID))
                matching.push_back(stamp);
        }
        for (const auto& old : matching) {
            preset.Counter = running;
            auto made = MadeAfresh(state, preset, running, old->TheRect);
            if (!made) {
                model.log(QStringLiteral("Renumber: the preset %1 could not be composed; the "
                                         "stamp keeps its number")
                              .arg(preset.ID));
                // `running` is not advanced, so the next stamp takes the unused number and no gap
                // is left.
                continue;
            }
            model.editStamps(page, [&](PicturesToDraw& list) {
                auto& stamps = list.ThePictures;
                // Found by identity, not by index, as earlier replacements shift the list. `old`
                // must still be in it, so `stepped` must not remove stamps.
                stamps.erase(std::find(stamps.begin(), stamps.end(), old));
                stamps.push_back(made);
            });
            ++running;
            ++result.recreated;
            if (stepped)
                stepped(page);
        }
    }
    // From 5 with three stamps made, the numbers are 5, 6 and 7: Counter ends at 8 here, or stays
    // at 7 without automatic counting.
    if (preset.CounterAutoIncrement)
        preset.Counter = running;
    result.nextCounter = running;
    if (result.recreated > 0)
        model.setModified(true);
    return result;
}
