#pragma once

// What the document list's benchmarks share: the one preset they stamp with.

#include "core/AppPrefs.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"

#include <memory>

namespace bench {

// "EXHIBIT <Counter>" from 1, made current, on a 162 × 59-point stamp.
inline void SetUpPreset(AppPrefs& app) {
    auto preset = std::make_shared<Stampy>();
    preset->ID = 1;
    preset->StampyName = "Exhibit";
    preset->Counter = 1;
    preset->CounterAutoIncrement = true;
    preset->TheText = "EXHIBIT <Counter>";
    preset->TextFont = "DejaVu Sans";
    preset->TextSize = 14;
    preset->FinalPicSize = "bench";
    StampySizesModule::CustomSizesArray.push_back(
        std::make_shared<CustomSize>(QStringLiteral("bench"), 162, 59));
    StampyModule::TheStampies.push_back(preset);
    StampyModule_Shared::TheCurrentStamp = preset;
    preset->CopyToAppPref(app);
    Marquillo::SetTamponSize(app);
}

} // namespace bench
