#pragma once

// A current preset whose stamps are a solid green block of 40 x 20 (a blank
// text over a background colour), so that a grab shows exactly where a stamp
// is, counting on from 5.

#include "core/AppPrefs.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"

#include <memory>

namespace fixtures {

// Makes the preset, under the custom size `sizeName`, the current one of the
// program and of `app`.
inline std::shared_ptr<Stampy> MakeSolidStampPreset(AppPrefs& app, const QString& sizeName) {
    auto preset = std::make_shared<Stampy>();
    preset->ID = 7;
    preset->Counter = 5;
    preset->CounterAutoIncrement = true;
    preset->TheText = QStringLiteral(" ");
    preset->TextFont = QStringLiteral("DejaVu Sans");
    preset->TextSize = 10;
    preset->BKColorOn = true;
    preset->PicBKColor = QStringLiteral("&h0000C000");
    preset->FinalPicSize = sizeName;
    StampySizesModule::CustomSizesArray.push_back(std::make_shared<CustomSize>(sizeName, 40, 20));
    StampyModule::TheStampies.push_back(preset);
    StampyModule_Shared::TheCurrentStamp = preset;
    preset->CopyToAppPref(app);
    Marquillo::SetTamponSize(app);
    return preset;
}

} // namespace fixtures
