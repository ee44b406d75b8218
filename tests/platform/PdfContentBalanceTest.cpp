// How a page's content uses the graphics-state stack, read from its bytes:
// the writer puts as many saves before the content and restores after it as
// leave the stamps in the page's initial state. Only real q and Q operators
// count: never the letters inside strings, comments, names or an inline
// image's data.

#include "platform/pdf/PdfContentBalance.h"

#include <gtest/gtest.h>

namespace {

TEST(PdfContentBalance, OnlyOperatorsCount) {
    struct Case {
        const char* content;
        int lowest;
        int final;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"q 1 0 0 1 5 5 cm Q", 0, 0},
        {"q q Q", 0, 1},                                    // a save left open
        {"Q Q q", -2, -1},                                  // restores more than it saved
        {"BT (Q Q q) Tj ET", 0, 0},                         // letters in a string
        {"% Q Q\nq", 0, 1},                                 // a comment
        {"/Q gs /q cs", 0, 0},                              // names
        {"BI /W 2 /H 1 /BPC 8 /CS /G ID QQ\nEI Q", -1, -1}, // inline image data
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const platform::PdfStateBalance balance = platform::PdfContentStateBalance(c.content);
        EXPECT_EQ(balance.lowest, c.lowest);
        EXPECT_EQ(balance.final, c.final);
    }
}

TEST(PdfContentBalance, TheOperatorsAroundLeaveTheInitialState) {
    const platform::PdfStateBalance balance = platform::PdfContentStateBalance("Q Q q");
    const auto [before, after] = platform::PdfIsolatingOperators(balance);
    EXPECT_EQ(before, "q\nq\nq\n"); // two restores never reach the initial state
    EXPECT_EQ(after, "\nQ\nQ\n");   // 3 saves - 2 restores + 1 save left
}

} // namespace
