#pragma once

// A private application state for engine tests: installed for the test's
// length, with the stamping-position names filled.

#include "core/AppPrefs.h"

#include <gtest/gtest.h>

class EngineAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallCurrentApp(&app);
        app.TabPositionInit();
    }
    void TearDown() override { InstallCurrentApp(nullptr); }

    AppPrefs app;
};
