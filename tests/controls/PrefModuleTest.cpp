#include "controls/PrefModule.h"

#include <gtest/gtest.h>

namespace {

QRgb rgb(const QColor& c) {
    return c.rgb() & 0xFFFFFF;
}

TEST(PrefModule, ByDefaultSetsTheDefaultsThatDifferFromTheStartValues) {
    PrefModule::TextAreaFontSize = 12;
    PrefModule::ObjectFontSize = 0;
    PrefModule::TabTextColor = QColor(0x000000u);
    PrefModule::TextAreaBackGroundColor = QColor(0x000000u);
    PrefModule::PdfBackGroundColor = QColor(0x000000u);
    PrefModule::ButtonTextColor = QColor(0xFF0000u);

    PrefModule::ByDefault();

    EXPECT_EQ(PrefModule::TextAreaFontSize, 10);
    EXPECT_EQ(PrefModule::ObjectFontSize, 10);
    EXPECT_EQ(rgb(PrefModule::TabTextColor), 0x393939u);
    EXPECT_EQ(rgb(PrefModule::TextAreaBackGroundColor), 0xFFFFFFu);
    EXPECT_EQ(rgb(PrefModule::PdfBackGroundColor), 0xCBCBCBu);
    EXPECT_EQ(rgb(PrefModule::ButtonTextColor), 0xFFFFFFu);
    EXPECT_EQ(rgb(PrefModule::WindowEndColor), 0x393939u);
    EXPECT_EQ(rgb(PrefModule::WindowStartColor), 0xC8C8C8u);
    EXPECT_EQ(PrefModule::ButtonTextSize, 12);
}

TEST(PrefModule, ByDefaultLeavesThePreferencesWindowColoursAlone) {
    PrefModule::PrefWindowEndColor = QColor(0x123456u);
    PrefModule::ByDefault();
    EXPECT_EQ(rgb(PrefModule::PrefWindowEndColor), 0x123456u);
    EXPECT_EQ(rgb(PrefModule::PrefWindowStartColor), 0xECECECu);
    PrefModule::PrefWindowEndColor = QColor(0x4C4C4Cu);
}

} // namespace
