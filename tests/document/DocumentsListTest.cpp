// The documents list: its lines by exhibit-name pattern, its bytes in Mac
// Roman with CR line ends, its file name, and the RTF template filled.

#include "document/DocumentsList.h"
#include "common/Prefs.h"

#include <gtest/gtest.h>

// Checks the steps that turn exhibit entries into a list: numbered lines, encoded text, a file
// name and a filled template. The steps are called separately on literal input, so no document or
// database is needed.
TEST(DocumentsListTest, LinesFollowTheExhibitNamePattern) {
    // The number is text: "12.7" is cut to 12, and "x", which is no number, gives 0.
    const std::vector<DocumentsList::Entry> entries = {
        {"3", "Contract"}, {"12.7", "Invoice"}, {"x", "Note"}};
    // With pattern 3 only the first %n% is replaced, and the space before the name comes from the
    // custom text itself. Pattern 2 adds no prefix.
    const struct {
        qint64 pattern;
        QString custom;
        QStringList expected;
    } cases[] = {
        {0, "", {"Document No 3 : Contract", "Document No 12 : Invoice", "Document No 0 : Note"}},
        {1, "", {"PJ3_Contract", "PJ12_Invoice", "PJ0_Note"}},
        {3, "Ex %n% / %n% ", {"Ex 3 / %n% Contract", "Ex 12 / %n% Invoice", "Ex 0 / %n% Note"}},
        {2, "", {"Contract", "Invoice", "Note"}},
    };
    for (const auto& c : cases) {
        Prefs prefs;
        prefs.Pref_PiecePrefix = c.pattern;
        prefs.Pref_CustumPrefix = c.custom;
        EXPECT_EQ(DocumentsList::Lines(prefs, entries), c.expected) << c.pattern;
    }
}

TEST(DocumentsListTest, TextIsMacRomanWithACarriageReturnAfterEveryLine) {
    const QByteArray text = DocumentsList::Text(
        {QString::fromUtf8("Pièce° 1 : Contrat"), QString::fromUtf8("Document No 2 : 中文")});
    // The literal is split after \x8f because a hex escape would otherwise swallow the following
    // "ce" as more digits. Each Chinese character has no Mac Roman byte and becomes one question
    // mark.
    EXPECT_EQ(text, QByteArray("Pi\x8f"
                               "ce\xa1 1 : Contrat\rDocument No 2 : ??\r"));
    // Reading back restores the accents but not the lost characters, and keeps the carriage
    // returns.
    EXPECT_EQ(DocumentsList::TextAsRead(text),
              QString::fromUtf8("Pièce° 1 : Contrat\rDocument No 2 : ??\r"));
    EXPECT_EQ(DocumentsList::Text({}), QByteArray());
}

TEST(DocumentsListTest, TextFileNameCarriesTheDocumentName) {
    EXPECT_EQ(DocumentsList::TextFileName("Case 12.pdf"), "Document note - Case 12.txt");
    EXPECT_EQ(DocumentsList::TextFileName(".pdf"), "Document note - .txt");
    // Slashes and the leading dots are dropped, so the name can't lead to another directory.
    EXPECT_EQ(DocumentsList::TextFileName("../up/x.pdf"), "Document note - upx.txt");
}

TEST(DocumentsListTest, FillReplacesTheSevenPlaceholdersInTheirOrder) {
    RtfTemplate rtf(QByteArray("{\\rtf1 _NomDossier|_NumDossier|_Juridiction|_ResponsableDossier|"
                               "_DateEdition|_Destinataire|_ListePieces}"));
    DocumentsList::Header header{"M", "N", "J", "R", "D", "_ListePieces"};
    DocumentsList::Fill(rtf, header, "A\rB\r");
    // A header value holding a later placeholder is expanded by it.
    EXPECT_EQ(rtf.PlainText(), "M|N|J|R|D|A\nB\n|A\nB\n");
}
