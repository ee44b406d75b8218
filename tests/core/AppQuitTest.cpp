// The close that every quit passes through: what it writes back, and when it
// must not.

#include "core/App.h"

#include "controls/AlertModule.h"
#include "core/AppServices.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "windowkit/MenuBar1.h"

#include <QAction>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Closes the application against a real database and reads the Prefs row back to see whether the
// preferences were written. SetUp raises the counter in memory 1000 above the stored one, so a
// write shows as stored_ + 1000 and a withheld write as stored_. Each test sets PrefsLoaded before
// it closes, because the expected outcome depends on that flag. The App instance is shared by the
// whole process and its close is not repeated, so a fixture that finds it closed skips its test.
class AppQuit : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = App::instance();
        if (app_->Closed()) {
            GTEST_SKIP() << "the close ran already in this process (ctest runs each test alone)";
        }
        ASSERT_TRUE(AppServices::OpenOrCreateDatabase());
        ASSERT_TRUE(AppServices::UpgradeDatabase());
        ASSERT_TRUE(AppServices::DefineSubFolders());
        stored_ = StoredCounter();
        app_->Pref_Counter = stored_ + 1000;
        // Answers each alert with its action button, so no test waits for a user.
        AlertModule::SetResponder(
            [](int, const QString&, const QString&) { return AlertModule::kActionButton; });
    }
    // GoogleTest runs this after a skipped SetUp too, so it must not rely on the database being
    // open.
    void TearDown() override { AlertModule::SetResponder({}); }

    qint64 StoredCounter() const {
        auto row = app_->ZRDB->SQLSelect(QStringLiteral("select Counter from Prefs where Id = 1"));
        return row->IntegerValue(1);
    }

    App* app_ = nullptr;
    qint64 stored_ = 0;
};

TEST_F(AppQuit, WritesThePreferencesBackOnceTheyWereLoaded) {
    app_->PrefsLoaded = true;
    app_->CloseApp();
    EXPECT_EQ(StoredCounter(), stored_ + 1000);
}

// The presets and the preferences are written in one commit, each in its own
// savepoint: preferences that cannot be written leave the presets saved.
TEST_F(AppQuit, PresetsAreSavedWhenThePreferencesCannotBe) {
    ASSERT_TRUE(AppServices::LoadPresets());
    ASSERT_TRUE(AppServices::MakePresetCurrent(0));
    const auto id = AppServices::CurrentPresetId();
    ASSERT_TRUE(id);
    AppServices::SetCurrentPresetCounter(777777);
    // The trigger aborts each update of Prefs but leaves Stamps writable, so just one of the two
    // writes fails.
    ASSERT_TRUE(app_->ZRDB->SQLExecute(
        QStringLiteral("create trigger keep_prefs before update on Prefs begin select "
                       "raise(abort, 'kept'); end")));
    app_->PrefsLoaded = true;
    app_->CloseApp();
    EXPECT_EQ(StoredCounter(), stored_);
    EXPECT_EQ(
        app_->ZRDB->SQLSelect(QStringLiteral("select Counter from Stamps where Id = ?"), {*id})
            ->IntegerValue(1),
        777777);
    EXPECT_FALSE(app_->ZRDB->InTransaction());
}

TEST_F(AppQuit, NeverWritesDefaultsWhenTheStartFailedBeforeLoading) {
    app_->PrefsLoaded = false;
    app_->CloseApp();
    EXPECT_EQ(StoredCounter(), stored_);
}

TEST_F(AppQuit, LeavesAnImportedDatabaseAloneAfterARestart) {
    app_->PrefsLoaded = true;
    // PrefsLoaded is still true here, so it is the restart that must hold the write back.
    ASSERT_TRUE(app_->Restart());
    app_->CloseApp();
    EXPECT_EQ(StoredCounter(), stored_);
}

TEST_F(AppQuit, TheQuitItemEndsWithZeroAndClosesOnce) {
    app_->PrefsLoaded = true;
    // The zero timer fires once exec() runs its event loop, so the quit arrives while there is a
    // loop to end.
    QTimer::singleShot(0, app_,
                       [] { MenuBar1::instance()->Item(QStringLiteral("MenuQuit"))->trigger(); });
    EXPECT_EQ(app_->exec(), 0);
    EXPECT_EQ(StoredCounter(), stored_ + 1000);
    // A second close (the command-line run closes before it quits) repeats
    // nothing.
    app_->Pref_Counter = stored_ + 2000;
    app_->CloseApp();
    EXPECT_EQ(StoredCounter(), stored_ + 1000);
}

} // namespace
