/*
 * Holds one process-wide flag, on from the start; Length reads it at each call, so a change
 * applies from the next pause.
 */
#include "windowkit/BatchTiming.h"

namespace BatchTiming {
namespace {

bool gPausesTaken = true;

} // namespace

bool PausesTaken() {
    return gPausesTaken;
}

void SetPausesTaken(bool taken) {
    gPausesTaken = taken;
}

std::chrono::milliseconds Length(Pause pause) {
    if (!gPausesTaken)
        return std::chrono::milliseconds(0);
    return std::chrono::milliseconds(pause == Pause::Long ? 100 : 50);
}

} // namespace BatchTiming
