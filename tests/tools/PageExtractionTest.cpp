// Page extraction without its window: each row's pages of the source file
// written as a PDF of its own, with the links among them and the fields of
// their widgets; names kept inside the folder and apart within a run; a
// source that cannot be opened, or a write that fails, writes nothing and
// says so.

#include "../platform/PdfCountedPages.h"
#include "ExtractionFixture.h"
#include "QpdfCheck.h"
#include "ScopedEnv.h"
#include "SpecialNodes.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include "platform/Folders.h"
#include "platform/WriteTarget.h"
#include "platform/pdf/PdfDocument.h"
#include "tools/PageExtraction.h"

#include <cstdio>

#include <unistd.h>

using namespace extraction;
using namespace fixtures;

namespace {

class PageExtractionTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        source = dir.filePath("source.pdf");
        ASSERT_TRUE(WriteSource(source));
        out = dir.filePath("out");
        ASSERT_TRUE(QDir().mkpath(out));
    }

    int Pages(const QString& path) {
        const auto opened = platform::PdfDocument::open(path);
        return opened.ok() ? opened.document->pageCount() : -1;
    }

    QTemporaryDir dir;
    QString source;
    QString out;
};

} // namespace

TEST_F(PageExtractionTest, RowsBecomeFilesWithTheirPagesLinksAndFieldsInsideTheFolder) {
    const QByteArray before = Sha256(source);
    const PageExtraction::Result result = PageExtraction::Run(
        app, source, kPassword, {{"Report", "5", "9"}, {"Report", "6", "6"}, {"../evil", "1", "1"}},
        out);
    EXPECT_TRUE(result.opened);
    EXPECT_EQ(result.failures, 0);
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    ASSERT_EQ(result.written.size(), 3);
    EXPECT_EQ(result.written[0], QDir(out).filePath("Report.pdf"));
    // The same name a second time in one run does not replace the first.
    EXPECT_EQ(result.written[1], QDir(out).filePath("Report (2).pdf"));
    // No file outside the folder: "../evil" is a name, not a path.
    EXPECT_EQ(QFileInfo(result.written[2]).absolutePath(), QFileInfo(out).absoluteFilePath());
    EXPECT_EQ(FilesIn(out).size(), 3);
    EXPECT_EQ(FilesIn(dir.path()), QStringList{"source.pdf"});

    const QString report = result.written[0];
    EXPECT_EQ(Pages(report), 2);
    EXPECT_EQ(PdfText(report).count("Page 5"), 1);
    EXPECT_EQ(PdfText(report).count("Page 6"), 1);
    EXPECT_EQ(ReadPdfFixtureLinks(report, 0), std::vector<int>{1});
    EXPECT_EQ(ReadPdfFixtureFields(report), std::vector<QString>{"note=kept"});
    EXPECT_EQ(Pages(result.written[1]), 1);
    EXPECT_TRUE(PdfText(result.written[1]).contains("Page 6"));
    EXPECT_TRUE(PdfText(result.written[2]).contains("Page 1"));
    for (const QString& file : result.written) {
        EXPECT_EQ(QpdfCheckFailure(file), QString()) << file.toStdString();
        // Written unencrypted, with the product credit and its own name.
        const auto opened = platform::PdfDocument::open(file);
        ASSERT_TRUE(opened.ok());
        EXPECT_FALSE(opened.document->isEncrypted());
        EXPECT_EQ(opened.document->info().title, QFileInfo(file).fileName());
        EXPECT_EQ(opened.document->info().creator, Marquillo::ProductCredit());
    }
    EXPECT_EQ(Sha256(source), before);
}

TEST_F(PageExtractionTest, ASourceThatCannotBeOpenedWritesNothing) {
    const QString damaged = dir.filePath("damaged.pdf");
    ASSERT_TRUE(WriteDamagedPdf(damaged));
    const struct {
        QString file;
        QString password;
    } cases[] = {{source, "wrong"}, {source, ""}, {damaged, ""}, {dir.filePath("gone.pdf"), ""}};
    for (const auto& c : cases) {
        app.messages.clear();
        const PageExtraction::Result result =
            PageExtraction::Run(app, c.file, c.password, {{"Report", "1", "2"}}, out);
        EXPECT_FALSE(result.opened) << c.file.toStdString();
        EXPECT_TRUE(result.written.isEmpty());
        EXPECT_EQ(app.messages, QStringList{"Unable to open the document"});
        EXPECT_TRUE(FilesIn(out).isEmpty());
    }
}

TEST_F(PageExtractionTest, AFileFromBeforeTheRunIsReplacedAndAFailedWriteKeepsIt) {
    QFile old(QDir(out).filePath("Report.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    PageExtraction::Run(app, source, kPassword, {{"Report", "2", "3"}}, out);
    EXPECT_EQ(FilesIn(out), QStringList{"Report.pdf"});
    EXPECT_EQ(Pages(old.fileName()), 2);

    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    QFile::setPermissions(out, QFile::ReadOwner | QFile::ExeOwner);
    PageExtraction::Result result;
    {
        WithoutPermissionOverride obeyed;
        result = PageExtraction::Run(app, source, kPassword,
                                     {{"Report", "1", "1"}, {"Other", "2", "2"}}, out);
    }
    QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(result.failures, 2);
    ASSERT_EQ(app.messages.size(), 2);
    EXPECT_TRUE(app.messages[0].startsWith("Unable to save the file"));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older"));
    EXPECT_EQ(FilesIn(out), QStringList{"Report.pdf"});
}

// Files are checked and put in place while the next rows are written: a
// file that fails its read-back in the middle of a run is still reported at
// its own row, keeps the file it would replace, leaves no temporary file,
// and the rows after it are written.
TEST_F(PageExtractionTest, AFileThatLosesAPageMidRunFailsAtItsOwnRowAndTheOthersAreWritten) {
#ifdef NDEBUG
    GTEST_SKIP() << "the switch that loses a page exists in debug builds only";
#endif
    QFile old(QDir(out).filePath("P3.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    std::vector<PageExtraction::Row> rows;
    for (int page = 1; page <= 6; ++page)
        rows.push_back({QString("P%1").arg(page), QString::number(page), QString::number(page)});
    std::vector<qsizetype> messagesAtStep;
    PageExtraction::Result result;
    {
        testsupport::ScopedEnv losePage("MARQUILLO_TEST_LOSE_WRITTEN_PAGE", "P3.pdf");
        result = PageExtraction::Run(app, source, kPassword, rows, out,
                                     [&] { messagesAtStep.push_back(app.messages.size()); });
    }
    EXPECT_EQ(result.failures, 1);
    EXPECT_EQ(messagesAtStep, (std::vector<qsizetype>{0, 0, 1, 1, 1, 1}));
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].startsWith("Unable to save the file"));
    EXPECT_TRUE(app.messages[0].contains("P3.pdf"));
    ASSERT_EQ(result.written.size(), 5);
    for (int page : {1, 2, 4, 5, 6}) {
        const QString file = QDir(out).filePath(QString("P%1.pdf").arg(page));
        EXPECT_TRUE(result.written.contains(file)) << page;
        EXPECT_EQ(Pages(file), 1);
        EXPECT_TRUE(PdfText(file).contains(QString("Page %1").arg(page)));
    }
    EXPECT_EQ(FilesIn(out),
              (QStringList{"P1.pdf", "P2.pdf", "P3.pdf", "P4.pdf", "P5.pdf", "P6.pdf"}));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("older"));
}

// A name given twice is kept apart only from a file the run wrote: when the
// first row's file failed, the second row takes its name, even while the
// first is still being checked.
TEST_F(PageExtractionTest, ANameWhoseFileFailedIsFreeForTheNextRowOfThatName) {
#ifdef NDEBUG
    GTEST_SKIP() << "the switch that loses a page exists in debug builds only";
#endif
    testsupport::ScopedEnv losePage("MARQUILLO_TEST_LOSE_WRITTEN_PAGE", "Report.pdf");
    const PageExtraction::Result result =
        PageExtraction::Run(app, source, kPassword,
                            {{"Report", "1", "1"}, {"Report", "2", "2"}, {"Other", "3", "3"}}, out);
    EXPECT_EQ(result.failures, 2);
    EXPECT_EQ(app.messages.size(), 2);
    EXPECT_EQ(result.written, QStringList{QDir(out).filePath("Other.pdf")});
    EXPECT_EQ(FilesIn(out), QStringList{"Other.pdf"});
}

// The source and the documents open in windows are names already taken, by
// whatever road a row reaches them: its own folder, a link to that folder, a
// hard link; each such row gets the next name and every one of them stays.
TEST_F(PageExtractionTest, NoRowReplacesTheSourceOrAnOpenDocument) {
    const QString open = dir.filePath("open.pdf");
    ASSERT_TRUE(WritePdfFixture(open, PdfFixtureOfPages(3)));
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath("alias")));
    ASSERT_EQ(::link(QFile::encodeName(source).constData(),
                     QFile::encodeName(QDir(out).filePath("hard.pdf")).constData()),
              0);
    const QByteArray sourceBytes = Sha256(source);
    const QByteArray openBytes = Sha256(open);
    const struct {
        QString folder;
        std::vector<PageExtraction::Row> rows;
        QStringList written;
    } cases[] = {
        {dir.path(),
         {{"source", "1", "1"}, {"open", "2", "2"}, {"source", "3", "3"}},
         {"source (2).pdf", "open (2).pdf", "source (3).pdf"}},
        {dir.filePath("alias"), {{"source.pdf", "4", "4"}}, {"source (2).pdf"}},
        {out, {{"hard", "5", "5"}}, {"hard (2).pdf"}},
    };
    for (const auto& c : cases) {
        const PageExtraction::Result result =
            PageExtraction::Run(app, source, kPassword, c.rows, c.folder, {}, {open});
        QStringList names;
        for (const QString& file : result.written)
            names << QFileInfo(file).fileName();
        EXPECT_EQ(names, c.written) << c.folder.toStdString();
        EXPECT_EQ(Sha256(source), sourceBytes);
        EXPECT_EQ(Sha256(open), openBytes);
    }
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    EXPECT_TRUE(PdfText(dir.filePath("source (3).pdf")).contains("Page 3"));
}

// A newer version renamed over the source, or over an open document, while
// the run goes is a file the run never saw: a later row of that name still
// takes the next one, and the newer version stays as it was saved.
TEST_F(PageExtractionTest, AFileRenamedOverTheSourceOrAnOpenDocumentMidRunKeepsItsName) {
    const QString open = dir.filePath("open.pdf");
    ASSERT_TRUE(WritePdfFixture(open, PdfFixtureOfPages(2)));
    for (const QString& replaced : {open, source}) {
        SCOPED_TRACE(replaced.toStdString());
        const QString newer = dir.filePath("newer.pdf");
        ASSERT_TRUE(WritePdfFixture(newer, PdfFixtureOfPages(3)));
        const QByteArray newerBytes = Sha256(newer);
        const QString name = QFileInfo(replaced).completeBaseName();
        const PageExtraction::Result result = PageExtraction::Run(
            app, source, kPassword,
            {{"a", "1", "1"}, {"b", "2", "2"}, {"c", "3", "3"}, {"d", "4", "4"}, {name, "5", "5"}},
            dir.path(),
            [&] {
                if (QFileInfo::exists(newer)) {
                    ASSERT_EQ(::rename(QFile::encodeName(newer).constData(),
                                       QFile::encodeName(replaced).constData()),
                              0);
                }
            },
            {open});
        EXPECT_EQ(result.failures, 0);
        ASSERT_EQ(result.written.size(), 5);
        EXPECT_EQ(result.written[4], dir.filePath(name + " (2).pdf"));
        EXPECT_EQ(Sha256(replaced), newerBytes);
        EXPECT_EQ(Pages(replaced), 3);
    }
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
}

// The source reached through a link, or by a hard link in another folder, is
// protected by what its name leads to: a newer version renamed over that file
// while the run goes stays, and the row of its name fails; so does a row
// whose name was free when the run began and is taken since.
TEST_F(PageExtractionTest, AFileThatCameSinceTheRunBeganIsNeverReplaced) {
    const QString real = QDir(out).filePath("real.pdf");
    const struct {
        const char* opened; // the name the source is opened by
        const char* came;   // the name in `out` a newer file comes at
    } cases[] = {{"link.pdf", "real"}, {"hard.pdf", "real"}, {"source.pdf", "d"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opened);
        app.messages.clear();
        for (const QString& name : {real, dir.filePath("link.pdf"), dir.filePath("hard.pdf")})
            QFile::remove(name);
        ASSERT_TRUE(QFile::copy(source, real));
        ASSERT_TRUE(QFile::link(real, dir.filePath("link.pdf")));
        ASSERT_EQ(::link(QFile::encodeName(real).constData(),
                         QFile::encodeName(dir.filePath("hard.pdf")).constData()),
                  0);
        const QString newer = dir.filePath("newer.pdf");
        ASSERT_TRUE(WritePdfFixture(newer, PdfFixtureOfPages(3)));
        const QByteArray newerBytes = Sha256(newer);
        const QString came = QDir(out).filePath(QString::fromLatin1(c.came) + ".pdf");
        const PageExtraction::Result result = PageExtraction::Run(
            app, dir.filePath(c.opened), kPassword,
            {{"a", "1", "1"}, {"b", "2", "2"}, {"c", "3", "3"}, {c.came, "4", "4"}}, out, [&] {
                if (QFileInfo::exists(newer)) {
                    ASSERT_EQ(::rename(QFile::encodeName(newer).constData(),
                                       QFile::encodeName(came).constData()),
                              0);
                }
            });
        EXPECT_EQ(result.failures, 1);
        EXPECT_EQ(result.written.size(), 3);
        EXPECT_EQ(Sha256(came), newerBytes);
        EXPECT_EQ(Pages(came), 3);
        EXPECT_TRUE(app.messages.join('\n').contains(platform::TargetSwappedText()))
            << app.messages.join('\n').toStdString();
        for (const char* name : {"a", "b", "c"})
            QFile::remove(QDir(out).filePath(QString::fromLatin1(name) + ".pdf"));
    }
}

// A device, a pipe or a socket at a row's name stays as it was: the row
// fails. Through a link, the name is stepped over as any link is.
TEST_F(PageExtractionTest, ANodeThatIsNoRegularFileAtARowsNameStays) {
    for (const NodeTarget& row : kNodeTargets) {
        SCOPED_TRACE(std::string(NodeKindName(row.kind)) + (row.throughLink ? " by a link" : ""));
        app.messages.clear();
        QTemporaryDir folder;
        const std::optional<PlacedNode> placed =
            PlaceNode(row, folder.path(), row.throughLink ? "elsewhere" : "node.pdf", "node.pdf");
        if (!placed)
            GTEST_SKIP() << "a device needs root"; // the last rows
        const QString& node = placed->node;
        const QString& named = placed->target;
        const PageExtraction::Result result =
            PageExtraction::Run(app, source, kPassword, {{"node", "1", "1"}}, folder.path());
        EXPECT_EQ(NodeAt(node), QString::fromLatin1(NodeKindName(row.kind)));
        if (row.throughLink) {
            EXPECT_EQ(NodeAt(named), "link");
            EXPECT_EQ(result.written, QStringList{folder.filePath("node (2).pdf")});
            continue;
        }
        EXPECT_EQ(result.failures, 1);
        EXPECT_TRUE(result.written.isEmpty());
        EXPECT_TRUE(app.messages.join('\n').contains(
            platform::FileRefusalText(platform::FileRefusal::NotRegular)))
            << app.messages.join('\n').toStdString();
    }
}

// Names cut at the file system's limit that end up equal: the second still
// gets its number, at the cost of the end of its stem, and is written.
// A folder of the program's own (its data folder) is never written into:
// each row fails with the reason, and nothing new stands there.
TEST_F(PageExtractionTest, TheProgramsDataFolderIsNeverWrittenInto) {
    const QString data = platform::DataFolder();
    ASSERT_FALSE(data.isEmpty());
    const QStringList before = testsupport::EntriesIn(data);
    const PageExtraction::Result result =
        PageExtraction::Run(app, source, kPassword, {{"Report", "1", "2"}}, data);
    EXPECT_EQ(result.failures, 1);
    EXPECT_TRUE(result.written.isEmpty());
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages[0].contains("it is one of the program's own files"))
        << app.messages[0].toStdString();
    EXPECT_EQ(testsupport::EntriesIn(data), before);
}

TEST_F(PageExtractionTest, TwoNamesEqualAfterTheLimitAreBothWritten) {
    const QString longName(300, QChar(0x00E9));
    const PageExtraction::Result result = PageExtraction::Run(
        app, source, kPassword, {{longName, "1", "1"}, {longName + "x", "2", "2"}}, out);
    EXPECT_EQ(result.failures, 0);
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    ASSERT_EQ(result.written.size(), 2);
    const QString second = QFileInfo(result.written[1]).fileName();
    EXPECT_TRUE(second.endsWith(" (2).pdf"));
    EXPECT_LE(second.toUtf8().size(), 255);
    EXPECT_TRUE(PdfText(result.written[1]).contains("Page 2"));
}

namespace {

// The widths of the bars the pages of `path` show, one per page (empty when
// the file cannot be opened).
std::vector<int> BarsShown(const QString& path) {
    std::vector<int> bars;
    const auto opened = platform::PdfDocument::open(path);
    for (int i = 0; opened.ok() && i < opened.document->pageCount(); ++i)
        bars.push_back(pdftest::BarWidth(opened.document->page(i)->render(1.0)));
    return bars;
}

} // namespace

// Files whose page tree lists a page twice (with a page that cannot be read,
// too), or whose pages were recovered from the object streams of a file
// that lost its end, cut by the extraction's own run: every entry of a row's
// range is a page of its file, showing its own content.
TEST_F(PageExtractionTest, EveryEntryOfARowsRangeIsAPageOfItsFileWithItsOwnContent) {
    std::vector<std::pair<pdftest::CountedPdf, QByteArray>> sources;
    for (const pdftest::CountedPdf& c :
         {pdftest::RepeatedInOneBranch(), pdftest::RepeatedInTwoBranches(),
          pdftest::RepeatedAndUnreadable()})
        sources.emplace_back(c, c.pdf.bytes());
    sources.emplace_back(
        pdftest::CountedPdf{"pages in an object stream, trailer lost", {}, 3, {}, {10, 11, 12}},
        pdftest::ThreeBarPagesTrailerLost({1, 2, 3, 5, 7}, true));
    int n = 0;
    for (const auto& [counted, bytes] : sources) {
        SCOPED_TRACE(counted.name);
        const QString in = dir.filePath(QStringLiteral("counted%1.pdf").arg(n));
        const QString folder = dir.filePath(QStringLiteral("counted%1").arg(n++));
        ASSERT_TRUE(pdftest::WriteBytes(in, bytes));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(Pages(in), counted.pages);
        const QString last = QString::number(counted.pages);
        const PageExtraction::Result result = PageExtraction::Run(
            app, in, QString(), {{"all", "1", last}, {"first", "1", "1"}, {"rest", "2", last}},
            folder);
        EXPECT_TRUE(result.opened);
        EXPECT_EQ(result.failures, 0);
        EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
        ASSERT_EQ(result.written.size(), 3);
        const auto bars = [&](int first, int end) {
            return std::vector<int>(counted.bars.begin() + first, counted.bars.begin() + end);
        };
        EXPECT_EQ(BarsShown(result.written[0]), counted.bars);
        EXPECT_EQ(BarsShown(result.written[1]), bars(0, 1));
        EXPECT_EQ(BarsShown(result.written[2]), bars(1, counted.pages));
        for (const QString& file : result.written)
            EXPECT_EQ(QpdfCheckFailure(file), QString()) << file.toStdString();
    }
}

TEST(PageExtractionNames, RowNamesBecomeFileNames) {
    const struct {
        QString name;
        QString file;
    } cases[] = {
        {"Report", "Report.pdf"},
        {"Report.PDF", "Report.PDF"},
        {"Report.pdf.txt", "Report.pdf.txt.pdf"},
        {"a/b", "ab.pdf"},
        {"../evil", "evil.pdf"},
        {"///", "Document 3.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageExtraction::OutputName(c.name, 3), c.file) << c.name.toStdString();
}

TEST(PageExtractionNames, PageRangesStopAtTheLastPage) {
    const struct {
        QString from, to;
        int first, last;
    } cases[] = {{"5", "9", 4, 5}, {"8", "9", 5, 5}, {"6", "6", 5, 5}, {"1", "2", 0, 1}};
    for (const auto& c : cases) {
        const auto [first, last] = PageExtraction::PageRange(c.from, c.to, 6);
        EXPECT_EQ(first, c.first) << c.from.toStdString();
        EXPECT_EQ(last, c.last) << c.to.toStdString();
    }
}
