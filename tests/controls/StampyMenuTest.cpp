/*
 * Swaps a known three-preset library into the static StampyModule::TheStampies and checks the menu
 * built from it, first as plain data and then through a real button press.
 * CanvasButton::PresetSource is static too, so both outlive a test and TearDown must reset them.
 * The mark follows the preset ID, because two presets share the name "Exhibit".
 */
#include "controls/StampyMenu.h"

#include "common/Prefs.h"
#include "controls/CC1Button.h"
#include "model/StampyModule.h"

#include "ControlTestSupport.h"

using namespace ControlTest;

namespace {

std::shared_ptr<Stampy> Preset(qint64 id, const QString& name) {
    auto preset = std::make_shared<Stampy>();
    preset->ID = id;
    preset->StampyName = name;
    return preset;
}

// A library whose names repeat, so that only the IDs tell the presets apart.
class StampyMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = StampyModule::TheStampies;
        StampyModule::TheStampies = {Preset(3, QStringLiteral("Exhibit")),
                                     Preset(8, QStringLiteral("Copy")),
                                     Preset(5, QStringLiteral("Exhibit"))};
        // The preference is read when the menu is requested, so a test may set it after SetUp has
        // run.
        CanvasButton::PresetSource() = [this] {
            return StampyModule::LibraryPresetMenu(app.Pref_StampyToUseID);
        };
    }
    void TearDown() override {
        StampyModule::TheStampies = saved;
        // The source set in SetUp captures this fixture and would dangle once the fixture is
        // destroyed.
        CanvasButton::PresetSource() = [] { return StampyModule::LibraryPresetMenu(0); };
    }

    Prefs app;
    std::vector<std::shared_ptr<Stampy>> saved;
};

TEST_F(StampyMenuTest, ListsTheLibraryInOrderAndMarksThePresetInUseById) {
    app.Pref_StampyToUseID = 5;
    const CanvasButton::PresetList list = StampyModule::LibraryPresetMenu(app.Pref_StampyToUseID);
    ASSERT_EQ(list.presets.size(), 3);
    EXPECT_EQ(list.presets[0].ID, 3);
    EXPECT_EQ(list.presets[1].StampyName, QStringLiteral("Copy"));
    EXPECT_EQ(list.presets[2].ID, 5);
    EXPECT_EQ(list.inUseID, 5);
}

TEST_F(StampyMenuTest, StampButtonMenuChecksTheSecondOfTwoEqualNames) {
    app.Pref_StampyToUseID = 5;
    CC1Button button;
    button.resize(86, 55);
    button.HasMenu = true;
    button.Event_Open();
    StampyModule::BtnLoadStampyMenu(button);

    MenuAnswer menu(std::nullopt);
    Press(*button.IconCanvas(), QPoint(60, 10));
    ASSERT_EQ(menu.calls, 1);
    ASSERT_EQ(menu.lastEntries.size(), 3);
    // Entries 0 and 2 are both "Exhibit". ID 5 sits at index 2, so matching by name would check
    // index 0 instead.
    EXPECT_FALSE(menu.lastEntries[0].checked);
    EXPECT_TRUE(menu.lastEntries[2].checked);
}

} // namespace
