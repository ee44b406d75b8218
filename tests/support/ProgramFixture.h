#pragma once

// A program of its own for a test: a private data folder, a program state
// whose messages are recorded (installed as the application's, which the
// windows read), and the module values of the model and the engine at their
// start, before the test and after it. A window test needs this one fixture.

#include "RecordingSink.h"
#include "core/AppPrefs.h"
#include "engine/Marquillo.h"
#include "model/StampyModule.h"
#include "platform/sql/SqlDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Every module value of the program back at its start: the preset library,
// the current preset, the sizes, the engine's pictures.
inline void ResetProgramModules() {
    StampyModule::ResetModuleState();
    Marquillo::ResetModuleState();
}

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        savedHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        InstallCurrentApp(&app);
        app.TabPositionInit();
        ResetProgramModules();
    }
    void TearDown() override {
        ResetProgramModules();
        app.ZRDB.reset();
        InstallCurrentApp(nullptr);
        qputenv("XDG_DATA_HOME", savedHome);
    }

    QTemporaryDir home;
    QByteArray savedHome;
    Recording<AppPrefs> app;
};
