// The numbers typed into text fields: the leading numeric part, made whole.

#include "common/TextNumbers.h"

#include <gtest/gtest.h>

namespace {

TEST(TextNumbers, TheLeadingNumericPartCounts) {
    const struct {
        const char* text;
        qint64 whole;
    } cases[] = {{"", 0},     {"abc", 0}, {"12", 12}, {"12abc", 12}, {"2.9", 2},
                 {"-0.5", 0}, {" 7", 7},  {"-3", -3}, {"1e3", 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(WholeVal(QLatin1String(c.text)), c.whole) << c.text;
}

} // namespace
