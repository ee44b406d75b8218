// The launch options, parsed from a command text cut at its blanks (as a
// shell cuts an unquoted line) and from argv (as Linux starts the program).

#include "core/TheCommandLine.h"

#include "common/CounterRange.h"

#include <gtest/gtest.h>

namespace {

// The command line of a launch text as a whole (program first): its
// arguments are the text cut at every blank, as a shell cuts an unquoted line.
TheCommandLine LineFrom(const QString& text) {
    return TheCommandLine(text.split(QLatin1Char(' ')));
}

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
    TheCommandLine line = LineFrom(QString::fromUtf8(c.text));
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
        TextCase{"marquillo --p --t 1", true, true, true, 1, 1, false, "", false, 0, false, 0},
        // A "--" inside an argument belongs to it: "p--t 1" is neither "p"
        // nor "t" (and the run is refused).
        TextCase{"marquillo --p--t 1", true, false, false, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --t", true, false, true, 0, 0, true, "", false, 0, false, 0},
        TextCase{"marquillo --t 3", true, false, true, 3, 3, false, "", false, 0, false, 0},
        TextCase{"marquillo --T 2-5", true, false, true, 2, 5, false, "", false, 0, false, 0},
        TextCase{"marquillo --t 5-", true, false, true, 5, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --t -4", true, false, true, 0, 4, false, "", false, 0, false, 0},
        // Glued to its letter, a value is refused, never read from its
        // third character.
        TextCase{"marquillo --t2-5", true, false, false, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --d /tmp/my out.pdf", true, false, false, 0, 0, false,
                 "/tmp/my out.pdf", false, 0, false, 0},
        TextCase{"marquillo --d /o.pdf --p", true, true, false, 0, 0, false, "/o.pdf", false, 0,
                 false, 0},
        TextCase{"marquillo --s abc", true, false, false, 0, 0, false, "", true, 0, false, 0},
        TextCase{"marquillo --s 3--s 7", true, false, false, 0, 0, false, "", true, 3, false, 0},
        TextCase{"marquillo --c 12.9", true, false, false, 0, 0, false, "", false, 0, true, 12},
        TextCase{"marquillo --c -3.7", true, false, false, 0, 0, false, "", false, 0, true, 0},
        TextCase{"marquillo --c 99999999999999999999", true, false, false, 0, 0, false, "", false,
                 0, true, 0},
        TextCase{"marquillo --x whatever", true, false, false, 0, 0, false, "", false, 0, false, 0},
        // Page 0 names no page of any document: a range, never the whole
        // document.
        TextCase{"marquillo --t 0", true, false, true, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --t 0-0", true, false, true, 0, 0, false, "", false, 0, false, 0},
        TextCase{"marquillo --t 0 --t", true, false, true, 0, 0, true, "", false, 0, false, 0},
        TextCase{"marquillo --t --t 0", true, false, true, 0, 0, false, "", false, 0, false, 0},
        TextCase{"/opt/a--b/marquillo", false, false, false, 0, 0, false, "", false, 0, false, 0}));

TEST(CommandText, KeepsEachPieceAndCountsEmptyOnes) {
    TheCommandLine line = LineFrom(QStringLiteral("prog --t 1 -- --p"));
    line.TheLaunchingCommandAnalyse();
    EXPECT_EQ(line.TheTabLaunchingCommand,
              QStringList({QStringLiteral("t 1"), QString(), QStringLiteral("p")}));
}

TEST(CommandText, ResetEmptiesThePiecesAndTheText) {
    TheCommandLine line = LineFrom(QStringLiteral("prog --p"));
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
        ArgvCase{{"marquillo", "--s", "2", "--c", "17", "--"}, {}, {"s 2", "c 17", ""}},
        // A value holding "--" stays whole, and so does one that ends with it.
        ArgvCase{{"marquillo", "in.pdf", "--t", "--d", "/w/report--final.pdf"},
                 {"in.pdf"},
                 {"t", "d /w/report--final.pdf"}},
        ArgvCase{{"marquillo", "--d", "/w/report--", "--p"}, {}, {"d /w/report--", "p"}},
        // An option that is only "--" still starts a piece of its own.
        ArgvCase{{"marquillo", "--d", "a.pdf", "--", "b"}, {}, {"d a.pdf", " b"}}));

// The value of an option is every argument up to the next one that starts
// with "--": a "--" inside a value (a path such as "Smith--Jones.pdf") never
// starts another option, so a destination is never cut short into a file
// the caller did not name, nor does it set the counter.
struct ValueCase {
    std::vector<const char*> argv;
    const char* dest;
    bool print;
    bool changeCounter;
    qint64 stampId;
};

class OptionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(OptionValues, RunToTheNextOption) {
    QStringList arguments{QStringLiteral("marquillo"), QStringLiteral("in.pdf")};
    for (const char* a : GetParam().argv)
        arguments << QString::fromUtf8(a);
    TheCommandLine line(arguments);
    line.TheLaunchingCommandAnalyse();
    EXPECT_EQ(line.Documents, QStringList{QStringLiteral("in.pdf")});
    EXPECT_EQ(line.TheDestiPath, QString::fromUtf8(GetParam().dest));
    EXPECT_EQ(line.PrintDoc, GetParam().print);
    EXPECT_EQ(line.ChangeCounter, GetParam().changeCounter);
    EXPECT_EQ(line.TheNewStampId, GetParam().stampId);
}

// argv after the document, d, p, c given, s
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionValues,
    ::testing::Values(
        ValueCase{{"--t", "--d", "/w/out/report--final.pdf"},
                  "/w/out/report--final.pdf",
                  false,
                  false,
                  0},
        ValueCase{{"--d", "/w/case--c1 final.pdf"}, "/w/case--c1 final.pdf", false, false, 0},
        ValueCase{{"--d", "/w/case--c1", "final.pdf"}, "/w/case--c1 final.pdf", false, false, 0},
        ValueCase{{"--d", "/w/Smith--Jones.pdf", "--p"}, "/w/Smith--Jones.pdf", true, false, 0},
        ValueCase{{"--d", "/w/out--", "--c", "4"}, "/w/out--", false, true, 0},
        ValueCase{{"--d", "--p"}, "", true, false, 0},
        ValueCase{{"--d", "/w/my", "out.pdf", "--p", "--s", "3"}, "/w/my out.pdf", true, false, 3},
        ValueCase{{"--s", "3--s", "7"}, "", false, false, 3},
        ValueCase{{"--d", "/w/x--p"}, "/w/x--p", false, false, 0}));

// An option is "--" and one known letter, then the end of the argument, "="
// or a blank: anything else is refused whole, named, and sets no option, so
// that no run writes a file the caller never named.
struct FormCase {
    std::vector<const char*> argv; // after "marquillo in.pdf"
    const char* bad;               // the argument named; "" when accepted
    const char* dest;
    bool print;
    qint64 first;
    qint64 counter;
};

class OptionForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(OptionForms, AreKnownOrRefusedWhole) {
    const FormCase& c = GetParam();
    QStringList arguments{QStringLiteral("marquillo"), QStringLiteral("in.pdf")};
    for (const char* a : c.argv)
        arguments << QString::fromUtf8(a);
    TheCommandLine line(arguments);
    line.TheLaunchingCommandAnalyse();
    EXPECT_TRUE(line.WithSelector);
    EXPECT_EQ(line.BadArgument, QString::fromUtf8(c.bad));
    EXPECT_EQ(line.TheDestiPath, QString::fromUtf8(c.dest));
    EXPECT_EQ(line.DestinationGiven, *c.dest != 0);
    EXPECT_EQ(line.PrintDoc, c.print);
    EXPECT_EQ(line.FirstPageToStamp, c.first);
    EXPECT_EQ(line.TheNewCounter, c.counter);
    if (*c.bad) {
        EXPECT_FALSE(line.StampDoc || line.ChangeStamp || line.ChangeCounter);
    }
}

// argv, refused argument, d, p, first page, counter
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionForms,
    ::testing::Values(FormCase{{"--t", "--dout.pdf"}, "--dout.pdf", "", false, 0, 0},
                      FormCase{{"--t", "--d", "o.pdf", "--debug"}, "--debug", "", false, 0, 0},
                      FormCase{{"--d/abs/x.pdf"}, "--d/abs/x.pdf", "", false, 0, 0},
                      FormCase{{"--destination", "x"}, "--destination", "", false, 0, 0},
                      FormCase{{"--T2-5", "--p"}, "--T2-5", "", false, 0, 0},
                      FormCase{{"--c17"}, "--c17", "", false, 0, 0},
                      FormCase{{"--x", "whatever"}, "--x", "", false, 0, 0},
                      FormCase{{"---d", "x.pdf"}, "---d", "", false, 0, 0},
                      FormCase{{"--=x"}, "--=x", "", false, 0, 0},
                      FormCase{{"--p", "extra"}, "--p extra", "", false, 0, 0},
                      FormCase{{"--p=yes"}, "--p=yes", "", false, 0, 0},
                      FormCase{{"--", "b"}, "-- b", "", false, 0, 0},
                      FormCase{{"--d=out.pdf"}, "", "out.pdf", false, 0, 0},
                      FormCase{{"--D=/w/my", "out.pdf", "--P"}, "", "/w/my out.pdf", true, 0, 0},
                      FormCase{{"--d=", "out.pdf"}, "", "out.pdf", false, 0, 0},
                      FormCase{{"--d out.pdf", "--p="}, "", "out.pdf", true, 0, 0},
                      FormCase{{"--t=2-4", "--c=17"}, "", "", false, 2, 17},
                      FormCase{{"--d", "/w/a--b.pdf", "--"}, "", "/w/a--b.pdf", false, 0, 0}));

// The value of --c is a plain decimal number within the counter's bound;
// anything else gives no counter (the run refuses it), never 0 or a part of
// the value.
TEST(CommandArguments, TheCounterIsAPlainDecimalNumber) {
    const struct {
        const char* value;
        qint64 counter; // -1: refused
    } cases[] = {
        {"17", 17},
        {"12.9", 12},
        {"007", 7},
        {"2026000001", 2026000001},
        {"999999999999999", 999999999999999},
        {"1000000000000000", -1},
        {"", -1},
        {"abc", -1},
        {" 5", -1},
        {"5 ", -1},
        {"5 6", -1},
        {"\xef\xbc\x95", -1}, // a full-width 5
        {"\xd9\xa3", -1},     // an Arabic-Indic 3
        {"0x10", -1},
        {"1e3", -1},
        {"-1", -1},
        {"+5", -1},
        {"-0", -1},
        {"12.", -1},
        {".5", -1},
        {"1,000", -1},
        {"12.9abc", -1},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        TheCommandLine line({QStringLiteral("marquillo"), QStringLiteral("--c=") + value});
        line.TheLaunchingCommandAnalyse();
        EXPECT_TRUE(line.BadArgument.isEmpty()) << c.value;
        EXPECT_TRUE(line.ChangeCounter) << c.value;
        EXPECT_EQ(line.TheNewCounterText, value) << c.value;
        EXPECT_EQ(CounterRange::FromPlainDecimal(value),
                  c.counter < 0 ? std::nullopt : std::optional<qint64>(c.counter))
            << c.value;
        EXPECT_EQ(line.TheNewCounter, std::max<qint64>(c.counter, 0)) << c.value;
    }
}

// The value of --t is one page number or first-last; any other value is
// named for the run to refuse, never read as the page its first number
// names.
TEST(CommandArguments, ThePagesAreOneNumberOrFirstLast) {
    const struct {
        const char* value;
        bool range;
    } cases[] = {
        {"3", true},     {"2-4", true},  {"0", true},       {"0-0", true},    {"4-2", true},
        {"2 - 4", true}, {"12 ", true},  {"1,3", false},    {"1;3", false},   {"abc", false},
        {"2-x", false},  {"5-", false},  {"-4", false},     {"1-2-3", false}, {"1.5", false},
        {"+2", false},   {"0x3", false}, {"ï¼", false}, // a full-width 3
        {"1 3", false},
    };
    for (const auto& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        TheCommandLine line(
            {QStringLiteral("marquillo"), QStringLiteral("in.pdf"), QStringLiteral("--t"), value});
        line.TheLaunchingCommandAnalyse();
        EXPECT_TRUE(line.BadArgument.isEmpty()) << c.value;
        EXPECT_TRUE(line.StampDoc) << c.value;
        EXPECT_EQ(line.BadPages, c.range ? QString() : value) << c.value;
    }
    TheCommandLine spaced({QStringLiteral("marquillo"), QStringLiteral("--t"), QStringLiteral("2"),
                           QStringLiteral("-"), QStringLiteral("4")});
    spaced.TheLaunchingCommandAnalyse();
    EXPECT_EQ(spaced.FirstPageToStamp, 2);
    EXPECT_EQ(spaced.LastPageToStamp, 4);
    // A later "t" wins, its value as well as its refusal.
    TheCommandLine later({QStringLiteral("marquillo"), QStringLiteral("--t"), QStringLiteral("1,3"),
                          QStringLiteral("--t"), QStringLiteral("2")});
    later.TheLaunchingCommandAnalyse();
    EXPECT_TRUE(later.BadPages.isEmpty());
    EXPECT_EQ(later.FirstPageToStamp, 2);
}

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
