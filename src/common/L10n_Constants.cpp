// The table of every constant, for the tools and tests that walk them all.

#include "common/L10n.h"

#include <array>

namespace L10n {

namespace {

// Each table row expands to one initializer with its own trailing comma. The macro is defined just
// before the include and undefined right after, so that the next table can give the same rows
// another owner.
#define MQ_TEXT(name, english) Constant{"BuildingOptions", #name, english},
constexpr Constant kBuildingOptions[] = {
#include "common/BuildingOptions_Table.inc"
};
#undef MQ_TEXT

#define MQ_TEXT(name, english) Constant{"MenuStrings", #name, english},
constexpr Constant kMenuStrings[] = {
#include "common/MenuStrings_Table.inc"
};
#undef MQ_TEXT

#define MQ_TEXT(name, english) Constant{"Strings", #name, english},
constexpr Constant kStrings[] = {
#include "common/Strings_Table.inc"
};
#undef MQ_TEXT

constexpr std::size_t kCount =
    std::size(kBuildingOptions) + std::size(kMenuStrings) + std::size(kStrings);

// The index runs on through the three loops, so their order is the order callers see and it ends
// equal to kCount.
constexpr std::array<Constant, kCount> Gather() {
    std::array<Constant, kCount> all{};
    std::size_t at = 0;
    for (const Constant& c : kBuildingOptions) {
        all[at++] = c;
    }
    for (const Constant& c : kMenuStrings) {
        all[at++] = c;
    }
    for (const Constant& c : kStrings) {
        all[at++] = c;
    }
    return all;
}

constexpr std::array<Constant, kCount> kAll = Gather();

} // namespace

// The span points into kAll, which has static storage, so it stays valid.
std::span<const Constant> AllConstants() {
    return kAll;
}

} // namespace L10n
