// The launch options, parsed from the raw command text (as another program
// hands it over) and from argv (as Linux starts the program).

#include "core/TheCommandLine.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* text;
    bool withSelector;
    bool print;
    bool stamp;
    qint64 first;
    qint64 last;
    bool every; // "t" without a range: the first page and every following one
    const char* dest;
    bool changeStamp;
    qint64 stampId;
    bool changeCounter;
    qint64 counter;
};

class CommandText : public ::testing::TestWithParam<TextCase> {};

TEST_P(CommandText, FillsTheOptionFields) {
    const TextCase& c = GetParam();
    TheCommandLine line = TheCommandLine::FromText(QString::fromUtf8(c.text));
    line.TheLaunchingCommandAnalyse();
    EXPECT_EQ(line.WithSelector, c.withSelector);
    EXPECT_EQ(line.SilentMode, c.withSelector);
    EXPECT_EQ(line.PrintDoc, c.print);
    EXPECT_EQ(line.StampDoc, c.stamp);
    EXPECT_EQ(line.FirstPageToStamp, c.first);
    EXPECT_EQ(line.LastPageToStamp, c.last);
    EXPECT_EQ(line.StampEveryPage, c.every);
    EXPECT_EQ(line.TheDestiPath, QString::fromUtf8(c.dest));
    EXPECT_EQ(line.ChangeStamp, c.changeStamp);
    EXPECT_EQ(line.TheNewStampId, c.stampId);
    EXPECT_EQ(line.ChangeCounter, c.changeCounter);
    EXPECT_EQ(line.TheNewCounter, c.counter);
    EXPECT_EQ(line.CurrentLine, -1);
    EXPECT_EQ(line.ModeToUse, -1);
}

// text, selector, p, t, first, last, every, d, s, id, c, counter
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandText,
    ::testing::Values(
        TextCase{"/usr/bin/marquillo doc.pdf", false, false, false, 0, 0, false, "", false, 0,
                 false, 0},
        TextCase{"marquillo --", true, false, false, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --p", true, true, false, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --P", true, true, false, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --p --t 1", true, false, true, 1, 1, false, "", false, 0, false, 0},
        TextCase{"marquillo --p--t 1", true, true, true, 1, 1, false, "", false, 0, false, 0},
        TextCase{"marquillo --t", true, false, true, 0, 0, true, "", false, 0, false, 0},
        TextCase{"marquillo --t 3", true, false, true, 3, 3, false, "", false, 0, false, 0},
        TextCase{"marquillo --T 2-5", true, false, true, 2, 5, false, "", false, 0, false, 0},
        TextCase{"marquillo --t 5-", true, false, true, 5, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --t -4", true, false, true, 0, 4, false, "", false, 0, false, 0},
        TextCase{"marquillo --t2-5", true, false, true, 0, 5, false, "", false, 0, false, 0},
        TextCase{"marquillo --d /tmp/my out.pdf", true, false, false, 0, 0, false,
                 "/tmp/my out.pdf", false, 0, false, 0},
        TextCase{"marquillo --d /o.pdf --p", true, true, false, 0, 0, false, "/o.pdf ", false, 0,
                 false, 0},
        TextCase{"marquillo --s abc", true, false, false, 0, 0, false, "", true, 0, false, 0},
        TextCase{"marquillo --s 3--s 7", true, false, false, 0, 0, false, "", true, 7, false, 0},
        TextCase{"marquillo --c 12.9", true, false, false, 0, 0, false, "", false, 0, true, 12},
        TextCase{"marquillo --c -3.7", true, false, false, 0, 0, false, "", false, 0, true, -3},
        TextCase{"marquillo --c 99999999999999999999", true, false, false, 0, 0, false, "", false,
                 0, true, 0},
        TextCase{"marquillo --x whatever", true, false, false, 0, 0, false, "", false, 0, false, 0},
        // Page 0 names no page of any document: a range, never the whole
        // document.
        TextCase{"marquillo --t 0", true, false, true, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --t 0-0", true, false, true, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --t 0 --t", true, false, true, 0, 0, true, "", false, 0, false, 0},
        TextCase{"marquillo --t --t 0", true, false, true, 0, 0, false, "", false, 0, false, 0},
        TextCase{"/opt/a--b/marquillo", true, false, false, 0, 0, false, "", false, 0, false, 0}));

TEST(CommandText, KeepsEachPieceUnchangedAndCountsEmptyOnes) {
    TheCommandLine line = TheCommandLine::FromText(QStringLiteral("prog --t 1 ----p"));
    line.TheLaunchingCommandAnalyse();
    EXPECT_EQ(line.TheTabLaunchingCommand,
              QStringList({QStringLiteral("t 1 "), QString(), QStringLiteral("p")}));
}

TEST(CommandText, ResetEmptiesThePiecesAndTheText) {
    TheCommandLine line = TheCommandLine::FromText(QStringLiteral("prog --p"));
    line.TheLaunchingCommandAnalyse();
    line.CurrentLine = 3;
    line.Reset();
    EXPECT_TRUE(line.TheTabLaunchingCommand.isEmpty());
    EXPECT_TRUE(line.TheLaunchingCommand.isEmpty());
    EXPECT_EQ(line.CurrentLine, -1);
}

struct ArgvCase {
    std::vector<const char*> argv;
    std::vector<const char*> documents;
    std::vector<const char*> pieces;
};

class CommandArguments : public ::testing::TestWithParam<ArgvCase> {};

TEST_P(CommandArguments, SplitsDocumentsFromTrimmedOptionPieces) {
    QStringList arguments;
    for (const char* a : GetParam().argv) {
        arguments << QString::fromUtf8(a);
    }
    TheCommandLine line(arguments);
    line.TheLaunchingCommandAnalyse();
    QStringList documents, pieces;
    for (const char* d : GetParam().documents) {
        documents << QString::fromUtf8(d);
    }
    for (const char* p : GetParam().pieces) {
        pieces << QString::fromUtf8(p);
    }
    EXPECT_EQ(line.Documents, documents);
    EXPECT_EQ(line.TheTabLaunchingCommand, pieces);
    EXPECT_EQ(line.WithSelector, !pieces.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandArguments,
    ::testing::Values(
        ArgvCase{{"marquillo"}, {}, {}},
        ArgvCase{{"marquillo", "a.pdf", "b.pdf"}, {"a.pdf", "b.pdf"}, {}},
        ArgvCase{{"marquillo", "--"}, {}, {""}},
        ArgvCase{{"marquillo", "doc.pdf", "--t", "2-4", "--d", "out.pdf", "--p"},
                 {"doc.pdf"},
                 {"t 2-4", "d out.pdf", "p"}},
        // A document whose name holds "--" is still a document.
        ArgvCase{{"/opt/x--y/marquillo", "Contrat--v2.pdf", "--p"}, {"Contrat--v2.pdf"}, {"p"}},
        // Blanks the caller typed inside an argument stay.
        ArgvCase{{"marquillo", "--d", "my file .pdf ", "--p"}, {}, {"d my file .pdf ", "p"}},
        ArgvCase{{"marquillo", "--s", "2", "--c", "17", "--"}, {}, {"s 2", "c 17", ""}}));

TEST(CommandArguments, LinuxFormSetsEveryOption) {
    TheCommandLine line({QStringLiteral("marquillo"), QStringLiteral("doc.pdf"),
                         QStringLiteral("--t"), QStringLiteral("2-4"), QStringLiteral("--d"),
                         QStringLiteral("/out dir/out.pdf"), QStringLiteral("--p"),
                         QStringLiteral("--s"), QStringLiteral("5"), QStringLiteral("--c"),
                         QStringLiteral("17")});
    line.TheLaunchingCommandAnalyse();
    EXPECT_TRUE(line.PrintDoc);
    EXPECT_TRUE(line.StampDoc);
    EXPECT_EQ(line.FirstPageToStamp, 2);
    EXPECT_EQ(line.LastPageToStamp, 4);
    EXPECT_EQ(line.TheDestiPath, QStringLiteral("/out dir/out.pdf"));
    EXPECT_EQ(line.TheNewStampId, 5);
    EXPECT_EQ(line.TheNewCounter, 17);
    EXPECT_EQ(line.TheLaunchingCommand,
              QStringLiteral("--t 2-4 --d /out dir/out.pdf --p --s 5 --c 17"));
}

} // namespace
