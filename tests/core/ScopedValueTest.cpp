// A value changed for one scope comes back on every way out of it.

#include "common/ScopedValue.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ScopedValue, GivesTheValueBackAtTheEndOfTheScope) {
    bool soundsOn = true;
    {
        ScopedValue<bool> off(soundsOn, false);
        EXPECT_FALSE(soundsOn);
    }
    EXPECT_TRUE(soundsOn);
}

TEST(ScopedValue, GivesTheValueBackWhenAnExceptionLeavesTheScope) {
    bool soundsOn = true;
    EXPECT_THROW(
        {
            ScopedValue<bool> off(soundsOn, false);
            throw std::runtime_error("stamping failed");
        },
        std::runtime_error);
    EXPECT_TRUE(soundsOn);
}

} // namespace
