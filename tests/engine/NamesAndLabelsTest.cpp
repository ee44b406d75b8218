// Exhibit labels and piece file names through the preferences, page labels
// back to page indexes.

#include "EngineAppFixture.h"

#include "common/Strings.h"
#include "engine/Marquillo.h"

#include <vector>

namespace {

using NamesTest = EngineAppTest;

TEST_F(NamesTest, LabelsAndFileNamesFollowThePattern) {
    struct Case {
        int pattern;
        QString custom, number, title, label, file;
    };
    // Pattern 3 fills in only the first %n%, so "%n%-%n%" with 5 gives the label "5-%n%". The file
    // name then loses characters such as %, /, : and tab, giving "5-nT"; where nothing is left,
    // Strings::kDocument() takes its place.
    const std::vector<Case> cases = {
        {0, "", "12", "", "Document No 12 : ", "Document No 12 -"},
        {0, "", "3", "Contract", "Document No 3 : ", "Document No 3 - Contract"},
        {1, "", "3", "Contract", "PJ3_", "PJ3_Contract"},
        {3, "Exhibit %n% / ", "4", "Deed", "Exhibit 4 / ", "Exhibit 4  Deed"},
        {3, "%n%-%n%", "5", "T", "5-%n%", "5-nT"},
        {3, "", "6", "Only: title", "", "Only title"},
        {3, "", "6", "", "", Strings::kDocument()},
        {3, "%n%\t", "6", " x\n", "6\t", "6 x"},
        {2, "x", "7", "Title", "", "Title"},
        {17, "x", "7", "a/b", "", "ab"},
    };
    for (const auto& c : cases) {
        // The state lives across the rows, so both preferences are written each time, even where
        // the pattern ignores the custom text.
        state.Pref_PiecePrefix = c.pattern;
        state.Pref_CustumPrefix = c.custom;
        // The separator shows up only in the labels of pattern 0; file names of that pattern use a
        // dash instead.
        EXPECT_EQ(Marquillo::GetPieceName(state, c.number, QStringLiteral(" : ")), c.label)
            << c.pattern << " " << c.custom.toStdString();
        EXPECT_EQ(Marquillo::ComputeDocName(state, c.number, c.title), c.file)
            << c.pattern << " " << c.custom.toStdString();
    }
}

TEST(PageLabels, LabelLeadsBackToItsPage) {
    const QStringList labels = {"i", "ii", "1", "2"};
    const std::vector<std::pair<QString, int>> cases = {
        {"i", 0}, {"ii", 1}, {"II", 1}, {"1", 2}, {"2", 3}, {"7", -1}, {"", -1},
    };
    // "II" finds "ii", so case is ignored; an unknown or empty label gives -1.
    for (const auto& [label, index] : cases) {
        EXPECT_EQ(Marquillo::GetNumPageFromLabel(labels, label), index) << label.toStdString();
    }
    // With a repeated label the first page wins, here 0 and not 2.
    EXPECT_EQ(Marquillo::GetNumPageFromLabel({"A", "B", "A"}, "a"), 0);
    EXPECT_EQ(Marquillo::GetNumPageFromLabel({}, "1"), -1);
    EXPECT_EQ(Marquillo::GetNumPageFromLabel({"only"}, "other"), -1);
}

} // namespace
