// The one splitter of the record files, and which fields survive it.

#include "common/RecordFile.h"

#include <gtest/gtest.h>

// Matches are taken from left to right and none shares a percent sign with the one before. With
// seven signs in a row, the first three and the next three each split, which leaves "a", an empty
// piece and "%b".
TEST(RecordFileTest, SplitsFromTheLeftWithoutOverlap) {
    const struct {
        QByteArray text;
        QList<QByteArray> pieces;
    } cases[] = {
        {"", {""}},
        {"abc", {"abc"}},
        {"a%%%b", {"a", "b"}},
        {"a%%%b%%%", {"a", "b", ""}},
        {"%%%", {"", ""}},
        {"a%%%%b", {"a", "%b"}},
        {"a%%%%%%b", {"a", "", "b"}},
        {"a%%%%%%%b", {"a", "", "%b"}},
        {"x%%%%%", {"x", "%%"}},
        {"a%%b", {"a%%b"}},
        {QByteArray("n\0a%%%c", 7), {QByteArray("n\0a", 3), "c"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordFile::split(c.text), c.pieces) << c.text.toStdString();
}

TEST(RecordFileTest, AFieldSurvivesUnlessItHoldsTheSeparatorOrEndsInPercent) {
    const struct {
        QByteArray field;
        bool survives;
    } cases[] = {
        {"", true},       {"plain", true},  {"%lead", true}, {"a%%b", true},
        {"a%%%b", false}, {"tail%", false}, {"%", false},    {"%%%", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecordFile::SurvivesSplit(c.field), c.survives) << c.field.toStdString();
        // What the rule promises: between separators the field comes back.
        const QByteArray record = QByteArray("h%%%") + c.field + "%%%t";
        // A leading percent sign does no harm but a trailing one does: "tail%" makes
        // h%%%tail%%%%t, where the leftmost match uses up the field's own sign, so the pieces are
        // h, tail and %t.
        const bool readBack = RecordFile::split(record) == QList<QByteArray>{"h", c.field, "t"};
        EXPECT_EQ(readBack, c.survives) << c.field.toStdString();
    }
}
