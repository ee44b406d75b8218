#pragma once

// Engine tests with a program state of their own: `state` is what the test
// hands to the engine, its stamping-position names filled; the engine's
// module values are at their start before the test and put back after it.

#include "common/ProgramState.h"
#include "engine/Marquillo.h"

#include <gtest/gtest.h>

// `State` is ProgramState, or a type derived from it.
template <class State> class EngineStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.TabPositionInit();
        Marquillo::ResetModuleState();
    }
    void TearDown() override { Marquillo::ResetModuleState(); }

    State state;
};

using EngineAppTest = EngineStateTest<ProgramState>;
