// The application's enabling step as a table: for each class of front
// document window and each state of a document window, which items it turns
// on or off, which it leaves to the automatic state, and the caption of
// "Select all stamps".

#include "core/MenuEnabling.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using MenuEnabling::Front;

// The items of the table, in the order of the expected strings below. The
// last column is the View items' check mark: "x" cleared, "-" kept.
const char* const kItems[] = {"MenuClose",
                              "MenuSave",
                              "MenuPrint",
                              "MenuStampOne",
                              "MenuSelectStamps",
                              "MenuReNumberStamps",
                              "PresentationContents",
                              "MenuDocList",
                              "MenuRoundStamp",
                              "MenuGestionTampon",
                              "MenuPicConverter"};

// What the settings leave on each item: "1" on, "0" off, "a" not set (the
// automatic state stays); then the check mark of the View items.
std::string Outcome(const std::vector<MenuEnabling::Setting>& settings) {
    std::map<QString, char> state;
    bool unchecked = false;
    for (const MenuEnabling::Setting& setting : settings) {
        if (setting.enabled)
            state[setting.item] = *setting.enabled ? '1' : '0';
        if (setting.uncheck && setting.item == QLatin1String("PresentationContents"))
            unchecked = true;
    }
    std::string outcome;
    for (const char* item : kItems) {
        const auto found = state.find(QLatin1String(item));
        outcome += found == state.end() ? 'a' : found->second;
    }
    outcome += unchecked ? 'x' : '-';
    return outcome;
}

struct Case {
    const char* state;
    MenuEnabling::Facts facts;
    // Close Save Print Stamp Select Renumber View DocList Round Library Pic, check
    const char* expected;
};

MenuEnabling::Facts DocWindow(int stamps, bool found = false, bool help = false) {
    MenuEnabling::Facts facts;
    facts.front = Front::DocWindow;
    facts.stampCount = stamps;
    facts.scanFound = found;
    facts.helpDocument = help;
    return facts;
}

MenuEnabling::Facts FrontOf(Front front, bool docListStamp = false, bool headIsPrefs = false) {
    MenuEnabling::Facts facts;
    facts.front = front;
    facts.docListStampEnabled = docListStamp;
    facts.headIsPreferences = headIsPrefs;
    return facts;
}

TEST(MenuEnabling, EachFrontWindowAndStateGivesItsItems) {
    const Case cases[] = {
        // Stamp and Re-Number off without a document window: nothing to act on.
        {"no window", FrontOf(Front::None), "000000aaaaa-"},
        {"only the Preferences window", FrontOf(Front::None, false, true), "100000aaaaa-"},
        {"document window, no stamp", DocWindow(0), "aaa1001aaa1-"},
        {"document window, one stamp", DocWindow(1, true), "aaa1101aaa1-"},
        {"document window, two stamps", DocWindow(2, true), "aaa1111aaa1-"},
        {"document window, two stamps, none matches", DocWindow(2, false), "aaa1011aaa1-"},
        {"help document", DocWindow(2, true, true), "a0a1111aaa1-"},
        {"round stamp designer", FrontOf(Front::RoundStamp), "a0000001011x"},
        {"stamp manager", FrontOf(Front::StampLibrary), "a0000001101x"},
        {"pictures to PDF", FrontOf(Front::PicConverter), "a0000001110x"},
        {"empty document list", FrontOf(Front::DocList, false), "a00000001aax"},
        {"document list with documents", FrontOf(Front::DocList, true), "a00100001aax"},
        {"update window", FrontOf(Front::Other), "a000000aaaax"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Outcome(MenuEnabling::Refresh(c.facts)), c.expected) << c.state;
}

TEST(MenuEnabling, SelectAllStampsIsRetitledByShiftInADocumentWindowOnly) {
    const auto captionOf = [](const MenuEnabling::Facts& facts) {
        QString caption = QStringLiteral("(kept)");
        for (const MenuEnabling::Setting& setting : MenuEnabling::Refresh(facts)) {
            if (setting.item == QLatin1String("MenuSelectStamps") && setting.caption)
                caption = *setting.caption;
        }
        return caption;
    };
    MenuEnabling::Facts facts = DocWindow(3, true);
    EXPECT_EQ(captionOf(facts), QStringLiteral("Select all stamps"));
    facts.shift = true;
    EXPECT_EQ(captionOf(facts), QStringLiteral("Select no stamp"));
    for (const Front front : {Front::None, Front::StampLibrary, Front::DocList, Front::Other}) {
        facts.front = front;
        EXPECT_EQ(captionOf(facts), QStringLiteral("(kept)")) << static_cast<int>(front);
    }
}

} // namespace
