/*
 * Finds the stamps in the way of a given stamp's number. One pass over the pages sorts the others
 * with the same StampyId by number; a walk up from the stamp's number then collects them until a
 * number is free. For a stamp numbered 5 among others numbered 5, 5, 6 and 8, the holders are both
 * 5s and the 6.
 */
#include "document/NumberRoom.h"

#include "document/DocumentModel.h"
#include "model/CustomPic.h"

#include <map>
#include <utility>

namespace {

// A stamp's place in document order.
using Place = std::pair<int, int>;

struct Other {
    Place place;
    NumberRoom::Holder holder;
};

} // namespace

NumberRoom RoomFor(const DocumentModel& model, int page, const CustomPic& stamp) {
    NumberRoom room;
    if (stamp.IsPageNumberPic)
        return room;
    // Index -1 sorts before every real one, so a stamp not found in the lists counts as first on
    // its page.
    Place own{page, -1};
    std::multimap<qint64, Other> others; // by number
    for (int p = 0; p < model.pageCount(); ++p) {
        const auto& list = model.stamps(p)->ThePictures;
        for (int i = 0; i < static_cast<int>(list.size()); ++i) {
            const std::shared_ptr<CustomPic>& s = list[static_cast<size_t>(i)];
            if (s.get() == &stamp)
                own = {p, i};
            else if (s && s->StampyId == stamp.StampyId && !s->IsPageNumberPic)
                others.insert({s->TheCounter, Other{{p, i}, {p, s}}});
        }
    }
    for (qint64 n = stamp.TheCounter; others.count(n) > 0; ++n) {
        const auto [first, last] = others.equal_range(n);
        for (auto it = first; it != last; ++it) {
            room.holders.push_back(it->second.holder);
            if (it->second.place < own)
                room.allAfter = false;
        }
    }
    return room;
}
