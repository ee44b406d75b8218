#pragma once

// The pauses that long operations take after each step, so that the progress
// window and the lists repaint while the main loop is busy. The operations
// name the pause they want; this one setting decides whether it is taken: the
// interactive program takes every pause, tests and benchmarks take none and
// only let the pending events through.
//
// Read and written on the main thread only.

#include <chrono>

namespace BatchTiming {

// The two pauses the operations use between steps.
enum class Pause { Short, Long };

// Whether the pauses are taken (the program's default) or skipped.
bool PausesTaken();
void SetPausesTaken(bool taken);

// How long a pause lasts under the current setting: 50 or 100 ms, or 0 when
// pauses are skipped.
std::chrono::milliseconds Length(Pause pause);

} // namespace BatchTiming
