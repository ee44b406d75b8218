/*
 * Holds the current preset's shared pointer and finds library positions by a linear search, as the
 * library is ordered by OrdreTri.
 */
#include "model/StampyModule_Shared.h"

#include "model/StampyModule.h"

namespace StampyModule_Shared {

std::shared_ptr<Stampy> TheCurrentStamp;

qint64 GetStampyToUse(qint64 id) {
    const auto& library = StampyModule::TheStampies;
    for (size_t i = 0; i < library.size(); ++i) {
        if (library[i]->ID == id)
            return static_cast<qint64>(i);
    }
    return -1;
}

} // namespace StampyModule_Shared
