/*
 * Weighs a preset's counter in memory against the one in its row, to choose the number to show or
 * to note the stored value.
 */
#include "storage/StampyNextNumber.h"

#include "common/ProgramState.h"
#include "model/Stampy.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/StampyCounter.h"

namespace StampyCounter {

qint64 NextNumber(const ProgramState& state, const Stampy& preset, bool readStore) {
    if (!readStore || !state.ZRDB || !state.ZRDB->IsConnected() || preset.ID == 0)
        return preset.Counter;
    const std::optional<qint64> stored = ReadStored(*state.ZRDB, preset.ID);
    if (!stored)
        return preset.Counter;
    return FirstNumber(preset.Counter, preset.StoredCounter, *stored);
}

bool KnowStored(const ProgramState& state, Stampy& preset) {
    if (!state.ZRDB || !state.ZRDB->IsConnected() || preset.ID == 0)
        return false;
    const std::optional<qint64> stored = ReadStored(*state.ZRDB, preset.ID);
    if (!stored || *stored == preset.StoredCounter)
        return false;
    // Only the remembered value moves: with 5 typed and 9 stored, StoredCounter becomes 9 and
    // FirstNumber then keeps 5.
    preset.StoredCounter = *stored;
    return true;
}

} // namespace StampyCounter
