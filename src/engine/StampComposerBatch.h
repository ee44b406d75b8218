#pragma once

// The stamps of a batch (the following pages, every page, a range) composed
// on worker threads: values in, pictures out.
//
// Each recipe is a value made on the thread that owns the module state
// (CurrentPresetRecipe); the workers read the recipes and nothing else, so
// they never meet the module state that the interface thread changes. The
// pictures come back in the order of the recipes, whatever order the workers
// end in, so that counters run in page order.
//
// The stamps of a batch differ from one another only where their counter
// stands: each picture keeps only the rows in which it differs from the
// picture the batch follows (or, when that has another size, from the
// batch's first picture), and shares the others (platform::RowSharedImage).

#include "engine/StampComposer.h"
#include "platform/RowSharedImage.h"

#include <vector>

namespace Marquillo {

// One stamp of a batch as a placed stamp keeps it (PictureForPlacing), or why
// it could not be composed.
struct PlacingPicture {
    platform::RowSharedImage picture; // null on an error
    ComposeError error = ComposeError::None;
};

// Batches of this many stamps or more set their own rows aside in a spill
// file (platform/SpillFile.h) instead of holding them until the document is
// saved: a long run's memory then grows little with its pages. Smaller
// batches keep them at hand.
inline constexpr size_t kSpilledBatchFrom = 64;

// Composes one stamp per recipe on worker threads (the calling thread helps),
// sharing rows with `like` when it has the recipes' pixel size.
std::vector<PlacingPicture> ComposeStampsForPlacing(const std::vector<StampRecipe>& recipes,
                                                    platform::RowSharedImage like = {});

} // namespace Marquillo
