// How a page's content uses the graphics-state stack, read from its bytes:
// the writer puts as many saves before the content and restores after it as
// leave the stamps in the page's initial state. Only real q and Q operators
// count: never the letters inside strings, comments, names or an inline
// image's data.

#include "PdfFixtures.h"
#include "PdfRawFixtures.h"
#include "PdfTestSupport.h"

#include "platform/pdf/PdfContentBalance.h"
#include "platform/pdf/PdfContentBalances.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfPage.h"

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QTemporaryDir>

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

// Content that does not read as operators with their operands is drawn
// apart from what follows it: a reader stops at an operator short of
// operands, or reads on into what follows as part of a string.
TEST(PdfContentBalance, OnlyOperatorsWithTheirOperandsAreClean) {
    struct Case {
        const char* content;
        bool clean;
    };
    const Case cases[] = {
        {"", true},
        {"BT /F1 24 Tf 20 100 Td (Hello) Tj ET", true},
        {"q 1 0 0 1 5 5 cm 0 0 10 10 re W n Q", true},
        {"[(a) -20 (b)] TJ [3 1] 0 d (x) ' 1 2 (y) \"", true},
        {"0.5 sc 1 0 0 SC 0.1 0.2 /P1 scn /P1 SCN 0 0 0 1 k", true},
        {"/P << /MCID 0 >> BDC EMC /Tag /Props DP /Tag MP", true},
        {"BI /W 2 /H 1 /BPC 8 /CS /G /D [1 0] ID Td\nEI 0 g", true},
        {"BX 1 2 unknownop EX 0 g", true}, // unknown operators a reader skips
        {"% 72 Td\n(Td) Tj /Td gs", true}, // comments, strings, names
        {"0 0 1 rg\n0 0 100 100 re f\n", true},
        {"BT /F1 24 Tf 20 100 Td (Hello) Tj Td (World) Tj ET", false}, // too few operands
        {"0 0 10 re f", false},
        {"1 0 0 1 cm", false},
        {"0 0 zz 10 10 re f", false}, // an unknown operator takes operands from re
        {"0 0 m 10 10 l S xx", false},
        {"1 2 3 4 5 6 7 cm", false}, // too many
        {"0 g 1 2", false},          // operands left for what follows
        {"0 g <4142 zz", false},     // a hexadecimal string with other letters
        {"0 g <4142", false},        // left open
        {"(Hello) Tj ] 0 g", false}, // an array closed that was never begun
        {"0 g { 1 } 0 g", false},    // braces belong to functions
        {"0 g EI", false},           // an image's end without an image
        {"0 g ID xy EI", false},     // an image's data without its entries
        {"0.1 0.2 0.3 0.4 0.5 sc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(platform::PdfContentStateBalance(c.content).clean, c.clean);
    }
}

TEST(PdfContentBalance, TheOperatorsAroundLeaveTheInitialState) {
    const platform::PdfStateBalance balance = platform::PdfContentStateBalance("Q Q q");
    const auto [before, after] = platform::PdfIsolatingOperators(balance);
    EXPECT_EQ(before, "q\nq\nq\n"); // two restores never reach the initial state
    EXPECT_EQ(after, "\nQ\nQ\n");   // 3 saves - 2 restores + 1 save left
}

// A content stream as a file may store it: `dict` and `data`, already
// encoded.
struct StoredStream {
    QByteArray dict;
    QByteArray data;
};

QByteArray Deflated(const QByteArray& data) {
    return qCompress(data).mid(4); // zlib's own format, without Qt's length
}

// A page's content stored in one or more streams, and how its graphics
// states balance once decoded and joined as every reader joins them.
struct StoredCase {
    const char* name;
    std::vector<StoredStream> streams;
    int lowest;
    int final;
};

// The pages of a long document are tokenised on worker threads from the
// bytes stored in the file; whatever the stored form, the balance is that of
// the content a reader decodes.
TEST(PdfContentBalance, EveryStoredFormOfAPageRunBalancesAsItReads) {
    const QByteArray flate = "/Filter /FlateDecode";
    const StoredCase cases[] = {
        {"deflated, more restores than saves", {{flate, Deflated("Q Q q")}}, -2, -1},
        {"stored as is", {{{}, "q q Q"}}, 0, 1},
        {"deflated, the filter in an array",
         {{"/Filter [/FlateDecode]", Deflated("Q q q")}},
         -1,
         1},
        {"another filter", {{"/Filter /ASCIIHexDecode", "51205120 71>"}}, -2, -1},
        {"two filters",
         {{"/Filter [/ASCIIHexDecode /FlateDecode]", Deflated("Q").toHex() + ">"}},
         -1,
         -1},
        {"deflated with a predictor",
         {{flate + " /DecodeParms << /Predictor 1 >>", Deflated("Q Q")}},
         -2,
         -2},
        // Joined without a newline, "Q" and "q" would make one word.
        {"parts ending without a newline", {{flate, Deflated("Q")}, {{}, "q"}}, -1, 0},
        {"an empty part between two", {{{}, "Q"}, {flate, Deflated("")}, {{}, "Q q"}}, -2, -1},
        {"not deflated although it says so", {{flate, "Q Q Q"}}, 0, 0},
        // What inflates of a stream cut short is read.
        {"cut short", {{flate, Deflated(QByteArray("q ").repeated(500)).left(20)}}, 0, 500},
    };
    pdftest::RawPdf raw;
    raw.add("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    int next = 3;
    for (const StoredCase& c : cases) {
        kids += QByteArray::number(next) + " 0 R ";
        next += 1 + static_cast<int>(c.streams.size());
    }
    raw.add("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(std::size(cases)) +
            " >>");
    int number = 3;
    for (const StoredCase& c : cases) {
        QByteArray parts;
        for (size_t s = 0; s < c.streams.size(); ++s)
            parts += QByteArray::number(number + 1 + static_cast<int>(s)) + " 0 R ";
        number = raw.add(pdftest::RawPdf::Page(2, "/Contents [" + parts + "]")) + 1;
        for (const StoredStream& stream : c.streams)
            number = raw.add(pdftest::RawPdf::StreamObject(stream.dict, stream.data)) + 1;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(raw.write(dir.filePath("stored.pdf")));
    auto doc = pdftest::OpenOk(dir.filePath("stored.pdf"));
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pageCount(), static_cast<int>(std::size(cases)));
    // Pages without pictures in between need no balance.
    std::vector<platform::PdfPage*> pages;
    for (int i = 0; i < doc->pageCount(); ++i) {
        pages.push_back(doc->page(i).get());
        pages.push_back(nullptr);
    }
    const std::vector<platform::PdfStateBalance> balances =
        platform::PdfContentBalances(pages).take();
    ASSERT_EQ(balances.size(), pages.size());
    QPDF reader;
    reader.setSuppressWarnings(true);
    reader.processFile(dir.filePath("stored.pdf").toLocal8Bit().constData());
    for (size_t k = 0; k < std::size(cases); ++k) {
        const StoredCase& c = cases[k];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(balances[2 * k].lowest, c.lowest);
        EXPECT_EQ(balances[2 * k].final, c.final);
        EXPECT_EQ(balances[2 * k + 1].lowest, 0);
        EXPECT_EQ(balances[2 * k + 1].final, 0);
        // What qpdf itself reads of the page, when it can read it whole.
        std::string content;
        try {
            Pl_String into("content", nullptr, content);
            QPDFPageObjectHelper(reader.getAllPages()[k]).pipeContents(&into);
        } catch (const std::exception&) {
            continue;
        }
        const platform::PdfStateBalance read = platform::PdfContentStateBalance(content);
        EXPECT_EQ(read.lowest, c.lowest);
        EXPECT_EQ(read.final, c.final);
    }
}

// An encrypted file's contents are read as stored, then decrypted, before
// they are decoded: every method gives the content's own balance.
TEST(PdfContentBalance, EncryptedPagesBalanceAsTheyRead) {
    const fixtures::PdfFixtureEncryption methods[] = {fixtures::PdfFixtureEncryption::Rc4,
                                                      fixtures::PdfFixtureEncryption::Aes128,
                                                      fixtures::PdfFixtureEncryption::Aes256};
    QTemporaryDir dir;
    for (const fixtures::PdfFixtureEncryption method : methods) {
        SCOPED_TRACE(static_cast<int>(method));
        fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(10);
        for (auto& page : fixture.pages)
            page.content = "Q Q q\n";
        fixture.userPassword = "secret";
        fixture.encryption = method;
        const QString path = dir.filePath(QString("locked-%1.pdf").arg(static_cast<int>(method)));
        ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
        auto doc = pdftest::OpenOk(path, "secret");
        ASSERT_TRUE(doc);
        std::vector<platform::PdfPage*> pages;
        for (int i = 0; i < doc->pageCount(); ++i)
            pages.push_back(doc->page(i).get());
        for (const platform::PdfStateBalance& balance :
             platform::PdfContentBalances(pages).take()) {
            EXPECT_EQ(balance.lowest, -2);
            EXPECT_EQ(balance.final, -1);
        }
    }
}

} // namespace
