/*
 * Walks a document's pages once, in order, to cut them into groups of stamps, then turns those
 * groups into numbered rows. The walk opens a group at a marked page and writes its last page only
 * when the next group starts or the pages run out, so LastPages runs one entry behind while a
 * group is open. The rows index the per-group lists together, so these must stay equally long.
 */
#include "docwindow/StampGroups.h"

#include "common/TextNumbers.h"

#include <cmath>

namespace {

// The walk's one state: no group, a single group, or multiple group `id`.
struct Walk {
    enum class Open { None, Single, Multiple } open = Open::None;
    qint64 id = 0;
};

// LastPages is left out here: the group's end is not known until later. The last counter starts as
// the first, which is right for a group of one stamp.
void StartGroup(StampGroups& groups, int number, const CustomPic& first) {
    groups.FirstPages << QString::number(number);
    groups.Titles << first.TheDocTitle;
    groups.FirstCounters.push_back(first.TheCounter);
    groups.Prefixes << first.ThePrefix;
    groups.Suffixes << first.TheSuffix;
    groups.LastCounters.push_back(first.TheCounter);
}

void VisitMarkedPage(StampGroups& groups, Walk& walk, int number, const CustomPic& first) {
    // Only the open group can be continued: Multiple 5, 0, 5 on pages 1 to 3 gives three groups,
    // and 5 enters GroupIds twice.
    const bool continues =
        walk.open == Walk::Open::Multiple && first.Multiple != 0 && first.Multiple == walk.id;
    if (continues) {
        groups.LastCounters.back() = first.TheCounter;
        return;
    }
    if (walk.open != Walk::Open::None)
        groups.LastPages << QString::number(number - 1);
    StartGroup(groups, number, first);
    if (first.Multiple != 0) {
        groups.GroupIds.push_back(first.Multiple);
        walk = {Walk::Open::Multiple, first.Multiple};
    } else {
        walk = {Walk::Open::Single, 0};
    }
}

} // namespace

StampGroups TM_GetNb(const std::vector<PicturesToDraw>& pages) {
    StampGroups groups;
    Walk walk;
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const auto& list = pages[index].ThePictures;
        if (list.empty() || !list.front() || list.front()->IsPageNumberPic)
            continue; // a neutral page
        VisitMarkedPage(groups, walk, static_cast<int>(index) + 1, *list.front());
    }
    if (groups.LastPages.size() < groups.FirstPages.size())
        groups.LastPages << QString::number(pages.size());
    return groups;
}

std::vector<StampSplitRow> MakeStampSplitRows(const StampGroups& groups, bool useStampCounter,
                                              const QString& firstNumber) {
    std::vector<StampSplitRow> rows;
    // "0.5" starts at 0 (-0.5 truncated), an empty field at -1.
    const auto start = static_cast<qint64>(std::trunc(Val(firstNumber) - 1));
    for (int i = 0; i < groups.count(); ++i) {
        StampSplitRow row;
        if (useStampCounter) {
            row.number = groups.Prefixes[i] + QString::number(groups.FirstCounters[i]);
            row.numberTag = row.number;
        } else {
            // Typed "5" gives start 4, so the rows read 5, 6, 7.
            row.number = QString::number(start + 1 + i);
            row.numberTag = groups.FirstCounters[i];
        }
        row.fromPage = groups.FirstPages[i];
        row.toPage = groups.LastPages[i];
        row.title = groups.Titles[i];
        row.lastCounter = groups.LastCounters[i];
        rows.push_back(row);
    }
    return rows;
}
