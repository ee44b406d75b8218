#pragma once

// How every benchmark states a figure against its target: one line with the
// figure, the target and "met" or "missed", so that a run says by itself
// which targets it reached.

#include <cstdio>

namespace benchtarget {

// Prints "<what>: <figure><unit> (target <= <limit><unit>): met" (or "missed")
// and returns whether the figure is within the limit.
inline bool AtMost(const char* what, double figure, double limit, const char* unit = "") {
    const bool met = figure <= limit;
    std::printf("%s: %.3g%s (target <= %.3g%s): %s\n", what, figure, unit, limit, unit,
                met ? "met" : "missed");
    return met;
}

} // namespace benchtarget
