// Placeholders of an RTF template filled in place: found ignoring case and
// across runs of formatting, values escaped, everything else byte for byte.

#include "common/RtfTemplate.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The case placeholder stands here twice: split by a bold group as _NomD{\b ossier}, and in lower
// case at the end. The raw line ends in the bytes are not text; the breaks a reader shows come
// from \par.
const QByteArray kTemplate =
    "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl\\f0\\fswiss Helvetica;}{\\colortbl;\\red255\\green0"
    "\\blue0;}\n{\\*\\generator x;}\\f0\\fs24 Matter: _NomD{\\b ossier} end\\par\n"
    "List: _LISTEPIECES\\par\nCaf\\'e9 _nomdossier.}";

// The groups of `rtf` close as they open, escapes counted out.
bool Balanced(const QByteArray& rtf) {
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        depth += rtf[i] == '{' ? 1 : rtf[i] == '}' ? -1 : 0;
        // The total alone is not enough: }{ adds up to zero although it closes a group that was
        // not open.
        if (depth < 0)
            return false;
    }
    return depth == 0;
}

} // namespace

TEST(RtfTemplateTest, PlainTextLeavesOutTablesAndDecodesTheCodePage) {
    const RtfTemplate rtf(kTemplate);
    EXPECT_EQ(rtf.PlainText(),
              QString::fromUtf8("Matter: _NomDossier end\nList: _LISTEPIECES\nCafé _nomdossier."));
}

TEST(RtfTemplateTest, AnUnfilledTemplateStaysByteIdentical) {
    RtfTemplate rtf(kTemplate);
    EXPECT_EQ(rtf.ReplaceAll("_Absent", "value"), 0);
    EXPECT_EQ(rtf.Bytes(), kTemplate);
}

TEST(RtfTemplateTest, EveryOccurrenceIsReplacedIgnoringCaseAndAcrossFormatting) {
    RtfTemplate rtf(kTemplate);
    // The value holds the placeholder itself, so a count of 2 and a single Smith at each place
    // show that inserted text is not searched again.
    EXPECT_EQ(rtf.ReplaceAll("_NomDossier", "Smith _NomDossier"), 2);
    EXPECT_EQ(rtf.PlainText(), QString::fromUtf8("Matter: Smith _NomDossier end\nList: "
                                                 "_LISTEPIECES\nCafé Smith _NomDossier."));
    // The half-bold placeholder: the value takes the first character's
    // (plain) format; the bold group is left empty.
    EXPECT_TRUE(rtf.Bytes().contains("Matter: Smith _NomDossier{\\b } end"));
    EXPECT_TRUE(Balanced(rtf.Bytes()));
}

TEST(RtfTemplateTest, ValuesAreEscapedSoThatTheyReadAsTextOnly) {
    const QString hostile = QString::fromUtf8("}{\\field{\\*\\fldinst X}} \\ é\tline1\r\nline2 中");
    EXPECT_EQ(RtfTemplate::Escape(hostile),
              "\\}\\{\\\\field\\{\\\\*\\\\fldinst X\\}\\} \\\\ \\u233\\'e9\\tab line1\\par line2 "
              "\\u20013?");
    RtfTemplate rtf(kTemplate);
    rtf.ReplaceAll("_NomDossier", hostile);
    EXPECT_TRUE(Balanced(rtf.Bytes()));
    EXPECT_TRUE(rtf.PlainText().startsWith(
        QString::fromUtf8("Matter: }{\\field{\\*\\fldinst X}} \\ é\tline1\nline2 中 end")));
}

TEST(RtfTemplateTest, AValueAfterABareControlWordDoesNotRunIntoIt) {
    RtfTemplate rtf("{\\rtf1\\b_X\\b0}");
    rtf.ReplaceAll("_X", "abc");
    // The underscore had ended the control word \b, but letters in its place would read as \babc.
    // The space put in between is a delimiter that a reader swallows, so the plain text does not
    // show it.
    EXPECT_EQ(rtf.Bytes(), "{\\rtf1\\b abc\\b0}");
    EXPECT_EQ(rtf.PlainText(), "abc");
}

TEST(RtfTemplateTest, ARtfReaderShowsAHostileValueLiterally) {
    const QString unrtf = QStandardPaths::findExecutable("unrtf");
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    QTemporaryDir dir;
    RtfTemplate rtf("{\\rtf1\\ansi{\\fonttbl\\f0 Times;}\\f0 Name: _Nom{\\b Dossier}.\\par}");
    rtf.ReplaceAll("_NomDossier", QString::fromUtf8("}{\\field{\\*\\fldinst X}} \\ é"));
    QFile file(dir.filePath("out.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(rtf.Bytes());
    file.close();
    QProcess run;
    run.start(unrtf, {"--text", file.fileName()});
    ASSERT_TRUE(run.waitForFinished(30000));
    // unrtf writes the code-page byte of a character it shows.
    const QString text = QString::fromLatin1(run.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QString::fromUtf8("Name: }{\\field{\\*\\fldinst X}} \\ é.")))
        << text.toStdString();
}

TEST(RtfTemplate, EachShownCharacterKnowsItsStyle) {
    const RtfTemplate rtf(QByteArray(
        R"({\rtf1\ansi{\fonttbl{\f0 Helvetica;}}a{\b b\i c}\ul d\ulnone e\b f\plain g\b h\b0 i})"));
    ASSERT_EQ(rtf.PlainText(), QStringLiteral("abcdefghi"));
    using S = RtfTemplate::TextStyle;
    // The flags are bold, italic and underline, in that order. The brace after c ends both the
    // bold and the italic, so d is underlined only, and \plain before g clears the bold set before
    // f.
    const S expected[] = {{},
                          {true, false, false},
                          {true, true, false},
                          {false, false, true},
                          {},
                          {true, false, false},
                          {},
                          {true, false, false},
                          {}};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rtf.StyleAt(i), expected[i]) << i;
    // A position past the end, here 99 for nine characters, gives the default style.
    EXPECT_EQ(rtf.StyleAt(99), S{});
}
