#pragma once

// Engine tests with the stamp model: a private program state, an empty preset
// library, no custom sizes and the engine's module values at their start, all
// put back after the test.

#include "EngineAppFixture.h"
#include "ProgramFixture.h"

#include "model/CustomPic.h"
#include "model/PicturesToDraw.h"
#include "model/Stampy.h"
#include "model/StampyModule.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"

#include <memory>
#include <vector>

class EngineModelTest : public EngineStateTest<ProgramState> {
protected:
    void SetUp() override {
        EngineStateTest::SetUp();
        Reset();
    }
    void TearDown() override {
        Reset();
        EngineStateTest::TearDown();
    }

    // The preset library, the sizes and the engine's module values at their
    // start.
    static void Reset() { ResetProgramModules(); }

    // A preset of the library, text only, 40 x 20 points, red text.
    std::shared_ptr<Stampy> AddPreset(qint64 id, qint64 counter, bool autoIncrement = true) {
        auto preset = std::make_shared<Stampy>();
        preset->ID = id;
        preset->Counter = counter;
        preset->CounterAutoIncrement = autoIncrement;
        preset->TheText = QStringLiteral("N <Counter>");
        preset->TextFont = QStringLiteral("DejaVu Sans");
        preset->TextSize = 10;
        preset->TextAlignement = 1;
        preset->TextColor = QStringLiteral("&h00FF0000");
        preset->FinalPicSize = QStringLiteral("small");
        StampySizesModule::CustomSizesArray.push_back(
            std::make_shared<CustomSize>(QStringLiteral("small"), 40, 20));
        StampyModule::TheStampies.push_back(preset);
        return preset;
    }

    // Makes `preset` current as the stamp model does.
    void MakeCurrent(const std::shared_ptr<Stampy>& preset) {
        StampyModule_Shared::TheCurrentStamp = preset;
        preset->CopyToAppPref(state);
        Marquillo::SetTamponSize(state);
        Marquillo::ComputeDrawingPic(state, false);
    }

    // A placed stamp of a preset with a number, at a rectangle.
    static std::shared_ptr<CustomPic> Stamp(qint64 presetId, qint64 counter,
                                            QRectF rect = QRectF(10, 10, 40, 20)) {
        auto s = std::make_shared<CustomPic>();
        s->StampyId = presetId;
        s->TheCounter = counter;
        s->TheText = QStringLiteral("N <Counter>");
        s->TheRect = rect;
        return s;
    }
};
