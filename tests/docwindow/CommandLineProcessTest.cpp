// The program run from the command line on generated documents: it stamps
// the pages asked, writes a sound PDF and ends with the status of what
// happened, without a window or a dialog.

#include "../platform/PdfRawFixtures.h"
#include "FuseView.h"
#include "IppStandIn.h"
#include "PdfFixtures.h"
#include "ProgramProcess.h"
#include "QpdfCheck.h"
#include "SixFramePages.h"
#include "SpecialNodes.h"
#include "TestFiles.h"
#include "ViewerRender.h"

#include "core/ExitCode.h"
#include "platform/pdf/PdfDocument.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const QByteArray kKey = QByteArrayLiteral("docwindow-process-key");

struct RunResult {
    int exitCode = -1;
    QString err;
};

class CommandLineRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // A first run makes the database; the stamps then count on.
        ASSERT_EQ(Start({QStringLiteral("--")}).exitCode, static_cast<int>(ExitCode::NoDocument));
        platform::SqlDatabase db;
        ASSERT_TRUE(db.Connect(DatabasePath(), kKey));
        ASSERT_TRUE(db.SQLExecute(QStringLiteral("update Prefs set IncrementAuto = 1")));
    }

    RunResult Start(const QStringList& arguments) const {
        return StartIn(arguments, programtest::Environment(home_.path(), kKey));
    }
    // A run whose printing system has no printer, whatever this machine has:
    // its CUPS server is a socket in the test's own folder that nothing
    // answers, and no setting of the user names a printer.
    RunResult StartWithoutPrinters(const QStringList& arguments) const {
        return StartWithPrintServer(arguments, File(QStringLiteral("no-printers.sock")));
    }
    // A run whose printing system is the print server at `server` alone,
    // which may stay silent `waitSeconds` (0: the program's own bound):
    // none of the machine's print settings (client.conf, lpoptions) are
    // read, and the user's default queue is `userDefault` (none: the
    // server's).
    QProcessEnvironment PrintEnvironment(const QString& server, int waitSeconds = 0,
                                         const QString& userDefault = {}) const {
        QProcessEnvironment env = programtest::Environment(home_.path(), kKey);
        env.insert(QStringLiteral("CUPS_SERVER"), server);
        env.insert(QStringLiteral("HOME"), home_.path());
        const QString settings = File(QStringLiteral("cups"));
        QDir().mkpath(settings);
        env.insert(QStringLiteral("CUPS_SERVERROOT"), settings);
        env.remove(QStringLiteral("PRINTER"));
        env.remove(QStringLiteral("LPDEST"));
        if (!userDefault.isEmpty())
            env.insert(QStringLiteral("LPDEST"), userDefault);
        if (waitSeconds > 0)
            env.insert(QStringLiteral("MARQUILLO_PRINT_WAIT"), QString::number(waitSeconds));
        return env;
    }
    RunResult StartWithPrintServer(const QStringList& arguments, const QString& server,
                                   int waitSeconds = 0) const {
        return StartIn(arguments, PrintEnvironment(server, waitSeconds));
    }
    // What a run leaves in its data folder's temporary folder.
    QStringList LeftInTemporaryFolder() const {
        return QDir(File(QStringLiteral("com.corvelle.Marquillo/Bk/Temp")))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    RunResult StartIn(const QStringList& arguments, const QProcessEnvironment& env) const {
        const programtest::Result result = programtest::Run(arguments, env, 180000);
        RunResult run;
        if (!result.ended) {
            ADD_FAILURE() << "the program did not end";
            return run;
        }
        EXPECT_FALSE(result.crashed);
        run.exitCode = result.exitCode;
        run.err = result.err;
        return run;
    }
    QString DatabasePath() const {
        return QDir(home_.path()).filePath(QStringLiteral("com.corvelle.Marquillo/Marquillo.db"));
    }
    // The run log the last run stored, one entry per line.
    QStringList StoredRunLog() const {
        platform::SqlDatabase db;
        EXPECT_TRUE(db.Connect(DatabasePath(), kKey));
        const QString log =
            db.SQLSelect(QStringLiteral("select Results from CommandLine"))->StringValue(1);
        return log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    qint64 StoredCounter() const {
        platform::SqlDatabase db;
        EXPECT_TRUE(db.Connect(DatabasePath(), kKey));
        return db.SQLSelect(QStringLiteral("select Counter from Prefs where Id = 1"))
            ->IntegerValue(1);
    }
    QString File(const QString& name) const { return QDir(home_.path()).filePath(name); }

    // Pages of every rotation, with media boxes away from (0, 0), of eight
    // sizes.
    QString WriteMixed(int count) const {
        fixtures::PdfFixture fixture;
        fixture.pages.clear();
        const long long rotations[] = {0, 90, 180, 270, -90, 450};
        for (int i = 0; i < count; ++i) {
            fixtures::PdfFixturePage page;
            page.width = 400 + 20 * (i % 8);
            page.height = 500;
            page.origin = QPointF(30 + i % 8, -40);
            page.rotate = rotations[i % 6];
            fixture.pages.push_back(page);
        }
        const QString path = File(QStringLiteral("in%1.pdf").arg(count));
        EXPECT_TRUE(fixtures::WritePdfFixture(path, fixture));
        return path;
    }

    // The number of pictures drawn on each page of `path`.
    static std::vector<int> PicturesPerPage(const QString& path, int pages) {
        std::vector<int> counts;
        for (int i = 0; i < pages; ++i)
            counts.push_back(static_cast<int>(fixtures::PdfPageXObjectNames(path, i).size()));
        return counts;
    }

    QTemporaryDir home_;
};

TEST_F(CommandLineRun, EveryPageIsStampedWithConsecutiveCountersAndTheResultIsSound) {
    for (int pages : {1, 8}) {
        const QString in = WriteMixed(pages);
        const QString out = File(QStringLiteral("out%1.pdf").arg(pages));
        const qint64 before = StoredCounter();
        const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "") << pages;
        // The writer may draw a stamp in bands, sharing the bands that
        // stamps have in common: every page carries the same drawing.
        const std::vector<int> pictures = PicturesPerPage(out, pages);
        ASSERT_GT(pictures.front(), 0);
        EXPECT_EQ(pictures, std::vector<int>(std::size_t(pages), pictures.front())) << pages;
        // One stamp per page, each with the next counter.
        EXPECT_EQ(StoredCounter(), before + pages);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Corvelle : mOpendADoc : Saving doc done")));
    }
}

// Other programs read the stored run log: its lines and their order stay.
// Every page that other readers count is stamped once, with its own number,
// and written: a page listed twice in the page tree, a page that cannot be
// read (an empty page stands in, and the run says so with its status),
// pages recovered from the object streams of a file that lost its end. A
// file whose page tree is lost with them is refused, and nothing is written.
TEST_F(CommandLineRun, EveryPageTheReadersCountIsStampedOnceAndWritten) {
    const struct {
        const char* name;
        QByteArray bytes;
        int pages; // 0: refused
        ExitCode exit = ExitCode::Success;
    } cases[] = {
        {"repeated in one branch", pdftest::RepeatedInOneBranch().pdf.bytes(), 3},
        {"repeated in two branches", pdftest::RepeatedInTwoBranches().pdf.bytes(), 3},
        {"node repeated", pdftest::RepeatedNode().pdf.bytes(), 4},
        {"repeated and unreadable", pdftest::RepeatedAndUnreadable().pdf.bytes(), 4,
         ExitCode::ContentLost},
        {"object streams, trailer lost", pdftest::ThreeBarPagesTrailerLost({1, 2, 3, 5, 7}, true),
         3},
        {"page tree lost",
         pdftest::RawPdf().bytes(pdftest::RawPdf::Xref::Missing) +
             "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n",
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = File(QStringLiteral("counted.pdf"));
        const QString out = File(QStringLiteral("counted-out.pdf"));
        QFile::remove(out);
        ASSERT_TRUE(pdftest::WriteBytes(in, c.bytes));
        const qint64 before = StoredCounter();
        const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
        if (c.pages == 0) {
            EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::DocumentUnreadable));
            EXPECT_TRUE(run.err.contains(QStringLiteral("counted.pdf"))) << run.err.toStdString();
            EXPECT_FALSE(QFile::exists(out));
            continue;
        }
        ASSERT_EQ(run.exitCode, static_cast<int>(c.exit)) << run.err.toStdString();
        EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "");
        EXPECT_EQ(StoredCounter(), before + c.pages);
        // One stamp per page, each its own picture (its number): no two
        // pages draw the same set of images.
        const std::vector<std::vector<int>> pages = fixtures::PdfPagesXObjectNumbers(out);
        ASSERT_EQ(pages.size(), std::size_t(c.pages));
        std::set<std::set<int>> drawings;
        for (const std::vector<int>& page : pages) {
            EXPECT_FALSE(page.empty());
            EXPECT_EQ(page.size(), pages.front().size());
            drawings.insert(std::set<int>(page.begin(), page.end()));
        }
        EXPECT_EQ(drawings.size(), std::size_t(c.pages));
    }
}

TEST_F(CommandLineRun, TheStoredRunLogHoldsTheLinesOtherProgramsRead) {
    const QString in = WriteMixed(2);
    const QString out = File(QStringLiteral("logged.pdf"));
    const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList log = StoredRunLog();
    qsizetype at = 0;
    for (const char* line :
         {"Corvelle : Entering mOpenADoc", "Corvelle : mOpenADoc Opening ",
          "Corvelle : MacAnnotationsGet Before doc.pageAtIndex : 1",
          "Corvelle : mOpendADoc : Stamping done", "Corvelle : mOpendADoc : Duplicate Stamps done",
          "Corvelle : mOpendADoc : Saving doc done", "Corvelle : OpenDocument : Close..."}) {
        const qsizetype found = log.indexOf(QLatin1String(line), at);
        EXPECT_GE(found, at) << line << "\n" << log.join('\n').toStdString();
        at = std::max(at, found);
    }
}

TEST_F(CommandLineRun, AThousandPagesOfEveryRotationAreStampedInOneRun) {
    // The benchmark's run (bench_commandline_run) as a test: every page of a
    // large document stamped, each with its own counter, the result sound.
    constexpr int kPages = 1000;
    const QString in = WriteMixed(kPages);
    const QString out = File(QStringLiteral("thousand.pdf"));
    const qint64 before = StoredCounter();
    const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "");
    // Counters consecutive: one number per page, the next one stored.
    EXPECT_EQ(StoredCounter(), before + kPages);
    // Every page draws one stamp, cut alike on every page (the parts its
    // stamp shares with the others, and its own band): its own band is its
    // alone, so that the 1000 stamps, each with its number, are 1000
    // different pictures.
    const std::vector<std::vector<int>> pages = fixtures::PdfPagesXObjectNumbers(out);
    ASSERT_EQ(pages.size(), std::size_t(kPages));
    std::map<int, int> pagesDrawing;
    for (const std::vector<int>& page : pages) {
        ASSERT_FALSE(page.empty());
        EXPECT_EQ(page.size(), pages.front().size());
        for (int object : std::set<int>(page.begin(), page.end()))
            ++pagesDrawing[object];
    }
    int ownParts = 0;
    for (const auto& [object, count] : pagesDrawing)
        ownParts += count == 1 ? 1 : 0;
    EXPECT_GE(ownParts, kPages - 1); // the first page's stamp may be drawn whole
}

TEST_F(CommandLineRun, ARangeStampsThosePagesAlone) {
    const QString in = WriteMixed(8);
    const struct {
        const char* range;
        std::vector<int> pictures;
    } cases[] = {{"2-4", {0, 1, 1, 1, 0, 0, 0, 0}},
                 {"3", {0, 0, 1, 0, 0, 0, 0, 0}},
                 {"7-12", {0, 0, 0, 0, 0, 0, 1, 1}}};
    for (const auto& c : cases) {
        const QString out = File(QStringLiteral("range.pdf"));
        const RunResult run =
            Start({in, QStringLiteral("--t"), QLatin1String(c.range), QStringLiteral("--d"), out});
        ASSERT_EQ(run.exitCode, 0) << c.range << run.err.toStdString();
        EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "") << c.range;
        const std::vector<int> pictures = PicturesPerPage(out, 8);
        for (std::size_t i = 0; i < pictures.size(); ++i)
            EXPECT_EQ(pictures[i] > 0, c.pictures[i] > 0) << c.range << " page " << i + 1;
    }
    const RunResult beyond = Start({
        in,
        QStringLiteral("--t"),
        QStringLiteral("7-12"),
        QStringLiteral("--d"),
        File(QStringLiteral("b.pdf")),
    });
    EXPECT_TRUE(beyond.err.contains(
        QStringLiteral("Corvelle : mOpendADoc : page 9 is not in the document; skipped")));
}

TEST_F(CommandLineRun, NoValidPageIsAnErrorAndTheDestinationStaysAsItWas) {
    const QString in = WriteMixed(3);
    const QString out = File(QStringLiteral("kept.pdf"));
    {
        QFile existing(out);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("the user's own file");
    }
    // "--t 0" names page 0, which no document has: a bad page like any page
    // outside the document, never the whole document.
    for (const char* range : {"20", "5-9", "4-2", "0", "0-0"}) {
        const RunResult run =
            Start({in, QStringLiteral("--t"), QLatin1String(range), QStringLiteral("--d"), out});
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveFailed)) << range;
        EXPECT_FALSE(run.err.contains(QStringLiteral("Stamping page"))) << range;
        if (range[0] == '0') {
            EXPECT_TRUE(run.err.contains(
                QStringLiteral("Corvelle : mOpendADoc : page 0 is not in the document; skipped")));
        }
        QFile kept(out);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the user's own file")) << range;
    }
}

// What `pdfinfo -box` says of every page's boxes and rotation.
QStringList PageBoxes(const QString& path, int pages) {
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {"-box", "-f", "1", "-l", QString::number(pages), path});
    pdfinfo.waitForFinished(60000);
    QStringList lines;
    for (const QString& line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("Page ") && (line.contains("Box:") || line.contains(" rot:")))
            lines << line.simplified();
    }
    return lines;
}

// The smallest rectangle holding every pixel of `image` that is not white.
QRect InkBounds(const QImage& image) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 235)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// The whole document stamped from the command line, on pages of four sizes
// with crop, bleed, trim and art boxes, media boxes away from 0,0 and every
// rotation: every box and rotation kept, and on every page the seal inside
// the crop box, at the same distances from its top-right corner (the default
// position and offsets), as a viewer shows it.
TEST_F(CommandLineRun, EveryStampLiesInItsCropBoxAtTheSameCornerDistances) {
    const QString in = File(QStringLiteral("six.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, fixtures::SixFramePages()));
    const QString out = File(QStringLiteral("six-out.pdf"));
    const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "");
    const QStringList boxes = PageBoxes(in, 6);
    EXPECT_EQ(boxes.size(), 6 * 6);
    EXPECT_EQ(PageBoxes(out, 6), boxes);
    std::optional<QPoint> distances; // from the top-right corner
    for (int page = 0; page < 6; ++page) {
        SCOPED_TRACE(page + 1);
        const QImage view = fixtures::ViewerRender(out, page);
        ASSERT_FALSE(view.isNull());
        const QRect ink = InkBounds(view);
        ASSERT_FALSE(ink.isEmpty());
        const QPoint fromCorner(view.width() - 1 - ink.right(), ink.top());
        EXPECT_GE(fromCorner.x(), 19);
        EXPECT_GE(fromCorner.y(), 19);
        EXPECT_LT(ink.width(), view.width() / 2);
        if (!distances)
            distances = fromCorner;
        EXPECT_LE((fromCorner - *distances).manhattanLength(), 2)
            << fromCorner.x() << "," << fromCorner.y();
    }
}

// A written file that does not hold every page of the document is never
// reported as saved: the run ends 6 with the reason, and the file already at
// the destination stays as it was. Debug builds can be told to lose a page
// on the way (the switch the test uses); release builds cannot.
TEST_F(CommandLineRun, AWrittenFileMissingAPageFailsAndTheDestinationStaysAsItWas) {
#ifdef NDEBUG
    GTEST_SKIP() << "the switch that loses a page exists in debug builds only";
#endif
    const QString in = WriteMixed(3);
    const QString out = File(QStringLiteral("lost/kept.pdf"));
    ASSERT_TRUE(QDir(home_.path()).mkpath(QStringLiteral("lost")));
    {
        QFile existing(out);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("the user's own file");
    }
    QProcessEnvironment env = programtest::Environment(home_.path(), kKey);
    env.insert(QStringLiteral("MARQUILLO_TEST_LOSE_WRITTEN_PAGE"), QStringLiteral("1"));
    const RunResult run = StartIn({in, QStringLiteral("--t"), QStringLiteral("--d"), out}, env);
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveFailed)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("the file written has 2 pages instead of 3")))
        << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("Saving doc done")));
    EXPECT_TRUE(StoredRunLog().join('\n').contains(QStringLiteral("Saving doc failed")));
    QFile kept(out);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the user's own file"));
    // Nothing left beside it: the temporary file went with the failure.
    EXPECT_EQ(QDir(File(QStringLiteral("lost"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.pdf")});

    // The same run without the switch saves all three pages.
    const RunResult sound = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
    ASSERT_EQ(sound.exitCode, 0) << sound.err.toStdString();
    EXPECT_EQ(fixtures::ReadPdfStructure(out).pages, 3);
    for (int pictures : PicturesPerPage(out, 3))
        EXPECT_GT(pictures, 0);
}

// A destination that is no regular file, directly or through a link, is
// refused with status 6 and stays as it was (a device stays a device).
TEST_F(CommandLineRun, ADestinationThatIsNoRegularFileIsRefusedAndStays) {
    const QString in = WriteMixed(2);
    int number = 0;
    for (const NodeTarget& row : kNodeTargets) {
        SCOPED_TRACE(std::string(NodeKindName(row.kind)) + (row.throughLink ? " by a link" : ""));
        const QString folder = File(QStringLiteral("nodes%1").arg(++number));
        ASSERT_TRUE(QDir().mkpath(folder));
        const std::optional<PlacedNode> placed = PlaceNode(row, folder, "node", "out.pdf");
        if (!placed)
            GTEST_SKIP() << "a device needs root"; // the last rows
        const QString& node = placed->node;
        const QString& out = placed->target;
        const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveFailed)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("it is not a regular file")))
            << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Saving doc done")));
        EXPECT_EQ(NodeAt(node), QString::fromLatin1(NodeKindName(row.kind)));
        EXPECT_EQ(testsupport::EntriesIn(folder).size(), row.throughLink ? 2 : 1);
    }
}

// A destination marked read-only, or one that leads to the program's own
// files (its database), is refused with status 6 before anything is
// stamped, and stays as it was; the program goes on working.
TEST_F(CommandLineRun, AReadOnlyDestinationOrTheProgramsOwnFileIsRefusedAndStays) {
    const QString in = WriteMixed(2);
    const QString readOnly = File(QStringLiteral("exhibit.pdf"));
    testsupport::WriteFile(readOnly, "the finished exhibit");
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::link(DatabasePath(), File(QStringLiteral("db-link.pdf"))));
    const struct {
        const char* what;
        QString target;
        QString file; // what must keep its bytes
        const char* why;
    } rows[] = {
        {"a read-only file", readOnly, readOnly, "it is read-only"},
        {"the database", DatabasePath(), DatabasePath(), "it is one of the program's own files"},
        {"a link to the database", File(QStringLiteral("db-link.pdf")), DatabasePath(),
         "it is one of the program's own files"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const qint64 counter = StoredCounter();
        const QByteArray before = testsupport::ReadFile(row.file);
        const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), row.target});
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveFailed)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(row.why))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(row.target)) << run.err.toStdString();
        // The database stores the run's log; it is never a PDF.
        if (row.file == DatabasePath()) {
            EXPECT_FALSE(testsupport::ReadFile(row.file).startsWith("%PDF"));
        } else {
            EXPECT_EQ(testsupport::ReadFile(row.file), before);
        }
        EXPECT_EQ(StoredCounter(), counter); // nothing stamped
    }
    const RunResult later =
        Start({in, QStringLiteral("--t"), QStringLiteral("--d"), File(QStringLiteral("out.pdf"))});
    EXPECT_EQ(later.exitCode, 0) << later.err.toStdString();
}

namespace {

// Every entry under `folder` by path with its bytes (a folder marked so),
// the database's bytes left out: each run stores its log there.
std::map<std::string, std::string> DataFolderTree(const QString& folder) {
    std::map<std::string, std::string> tree = testsupport::TreeText(folder);
    if (const auto database = tree.find("Marquillo.db"); database != tree.end())
        database->second = "(database)";
    return tree;
}

} // namespace

// Through a FUSE view of the data folder (its files under another device),
// each of its files and each new name in it or below it is one of the
// program's own files: refused with status 6 before anything is stamped,
// and the data folder keeps every entry and every byte.
TEST_F(CommandLineRun, EveryDestinationThroughAFuseViewOfTheDataFolderIsRefused) {
    const QString data = QFileInfo(DatabasePath()).path();
    // What a data folder holds besides its database: the template, the lock
    // files, a preset's picture.
    testsupport::WriteFile(data + QStringLiteral("/Documents List.rtf"), "{\\rtf1 template}");
    testsupport::WriteFile(data + QStringLiteral("/Stampy_7.png"), "\x89PNG picture");
    for (const char* lock : {"/marquillo.lock", "/Marquillo.db.lock"}) {
        if (!QFile::exists(data + QLatin1String(lock)))
            testsupport::WriteFile(data + QLatin1String(lock), "");
    }
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/Bk")));
    const QString view = File(QStringLiteral("view"));
    ASSERT_TRUE(QDir().mkpath(view));
    const testsupport::FuseView fuse(data, view);
    if (!fuse.mounted())
        GTEST_SKIP() << testsupport::FuseView::kNotMounted;
    const QString in = WriteMixed(2);
    const std::map<std::string, std::string> before = DataFolderTree(data);
    ASSERT_TRUE(before.count("Documents List.rtf"));
    for (const char* name : {"Documents List.rtf", "marquillo.lock", "Marquillo.db.lock",
                             "Stampy_7.png", "new.pdf", "Bk/new.pdf"}) {
        SCOPED_TRACE(name);
        const qint64 counter = StoredCounter();
        const QString target = view + QLatin1Char('/') + QLatin1String(name);
        const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), target});
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveFailed)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("it is one of the program's own files")))
            << run.err.toStdString();
        EXPECT_EQ(StoredCounter(), counter); // nothing stamped
        EXPECT_EQ(DataFolderTree(data), before);
    }
}

TEST_F(CommandLineRun, AnEncryptedDocumentWithoutItsPasswordWritesNothing) {
    fixtures::PdfFixture locked = fixtures::PdfFixtureOfPages(2);
    locked.userPassword = QStringLiteral("secret");
    const QString in = File(QStringLiteral("locked.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(in, locked));
    const QString out = File(QStringLiteral("never.pdf"));
    const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::WrongPassword));
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Stamping done")));
}

// RC4 under the crypt-filter handler is written again from both passwords;
// with the owner password unknown (a run opens with none), the document is
// saved as the PDF library writes that handler, AES-128 with the source's
// /O, /U, /P and ID (the same passwords and permissions), and the run log
// says so.
TEST_F(CommandLineRun, Rc4UnderACryptFilterIsKeptOrWrittenAsAes128WithTheSamePasswords) {
    const struct {
        const char* name;
        QString owner;
        bool rc4; // written again as RC4
    } cases[] = {{"an owner password", QStringLiteral("owner"), false},
                 {"no password at all", QString(), true}};
    const QString plain = File(QStringLiteral("plain.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(plain, fixtures::PdfFixtureOfPages(2)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = File(QStringLiteral("rc4-v4.pdf"));
        const QString out = File(QStringLiteral("rc4-v4-out.pdf"));
        QFile::remove(in);
        QFile::remove(out);
        ASSERT_TRUE(fixtures::QpdfEncryptRc4UnderV4(plain, in, QString(), c.owner));
        const RunResult run = Start({in, QStringLiteral("--t"), QStringLiteral("--d"), out});
        EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::Success)) << run.err.toStdString();
        QString expected = fixtures::QpdfShowEncryption(in);
        if (!c.rc4)
            expected.replace(QStringLiteral("RC4"), QStringLiteral("AESv2"));
        EXPECT_EQ(fixtures::QpdfShowEncryption(out).toStdString(), expected.toStdString());
        EXPECT_EQ(run.err.contains(QStringLiteral("“rc4-v4.pdf”, RC4 under a crypt filter, is "
                                                  "written as AES-128")),
                  !c.rc4)
            << run.err.toStdString();
    }
}

TEST_F(CommandLineRun, PrintingIsReportedAsNotDoneAfterTheSave) {
    const QString in = WriteMixed(2);
    const QString out = File(QStringLiteral("printed.pdf"));
    const RunResult run = StartWithoutPrinters(
        {in, QStringLiteral("--t"), QStringLiteral("--d"), out, QStringLiteral("--p")});
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::PrintFailed));
    EXPECT_FALSE(run.err.contains(QStringLiteral("Printing done")));
    EXPECT_EQ(fixtures::QpdfCheckFailure(out).toStdString(), "");
}

// The default queue of the print server takes the job, or refuses it, or
// the server never answers: only a job taken is a print done, and the run
// says what the print system answered.
TEST_F(CommandLineRun, APrintIsDoneOnlyWhenThePrintSystemTookTheJob) {
    using Behaviour = testsupport::IppStandIn::Behaviour;
    const struct {
        const char* what;
        Behaviour behaviour;
        int waitSeconds;
        ExitCode exit;
        const char* said;
    } rows[] = {
        {"taken", Behaviour::Accepting, 0, ExitCode::Success, "Printing done"},
        {"refused", Behaviour::NotAccepting, 0, ExitCode::PrintFailed,
         testsupport::IppStandIn::kRefusal},
        {"silent", Behaviour::Silent, 1, ExitCode::PrintFailed,
         "The print system did not answer: nothing was printed."},
    };
    const QString in = WriteMixed(2);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const testsupport::IppStandIn server(row.behaviour);
        const RunResult run = StartWithPrintServer(
            {in, QStringLiteral("--t"), QStringLiteral("--p")}, server.Address(), row.waitSeconds);
        EXPECT_EQ(run.exitCode, static_cast<int>(row.exit)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(row.said))) << run.err.toStdString();
        const std::vector<QByteArray> documents = server.Documents();
        if (row.exit != ExitCode::Success) {
            EXPECT_FALSE(run.err.contains(QStringLiteral("Printing done")));
            EXPECT_TRUE(documents.empty());
            continue;
        }
        // The job holds every page.
        ASSERT_EQ(documents.size(), 1u);
        const QString printed = File(QStringLiteral("printed.pdf"));
        testsupport::WriteFile(printed, documents[0]);
        const platform::PdfOpenResult opened = platform::PdfDocument::open(printed);
        ASSERT_TRUE(opened.ok());
        EXPECT_EQ(opened.document->pageCount(), 2);
    }
}

// The user's own default queue is where a run prints, before the server's
// (which has none here); one that is gone is said in the print system's
// words, and nothing is printed.
TEST_F(CommandLineRun, PrintingOnTheUsersDefaultPrinterIsReportedAsDone) {
    const struct {
        const char* what;
        const char* queue;
        ExitCode exit;
        const char* said;
    } rows[] = {
        {"a queue of the server", "Office", ExitCode::Success,
         "Corvelle : mOpendADoc : Printing done"},
        {"a queue that is gone", "Gone", ExitCode::PrintFailed,
         "The print system has no printer to print on: nothing was printed (LPDEST"},
    };
    const QString in = WriteMixed(1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const testsupport::IppStandIn server(testsupport::IppStandIn::Behaviour::NoDefault);
        const RunResult run =
            StartIn({in, QStringLiteral("--t"), QStringLiteral("--p")},
                    PrintEnvironment(server.Address(), 0, QString::fromLatin1(row.queue)));
        EXPECT_EQ(run.exitCode, static_cast<int>(row.exit)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(row.said))) << run.err.toStdString();
        EXPECT_EQ(server.Documents().size(), row.exit == ExitCode::Success ? 1u : 0u);
    }
}

// A print server that asks for a password gets none, and nobody is asked
// for one, also at a terminal (where libcups would ask it): the run ends
// with the print system's reason.
TEST_F(CommandLineRun, APrintServerAskingForAPasswordEndsTheRunWithoutAPrompt) {
    const QString in = WriteMixed(1);
    const testsupport::IppStandIn server(testsupport::IppStandIn::Behaviour::AsksForPassword);
    const QStringList env = PrintEnvironment(server.Address(), 3).toStringList();
    std::vector<QByteArray> texts;
    for (const QString& text : env)
        texts.push_back(text.toLocal8Bit());
    const QByteArray program = QFile::encodeName(programtest::ProgramPath());
    const QByteArray document = QFile::encodeName(in);
    std::vector<char*> envp;
    for (QByteArray& text : texts)
        envp.push_back(text.data());
    envp.push_back(nullptr);
    char t[] = "--t", p[] = "--p";
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(document.constData()),
                    t, p, nullptr};
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    // What the run writes at its terminal, until it ends; the terminal is
    // held open here, so that it stays readable whatever the run does with
    // its own descriptors. The bound (some 90 s) only ends a hang: a run
    // waiting at a prompt would never end.
    const int held = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC);
    QByteArray shown;
    const auto readShown = [&shown, terminal](int waitMs) {
        pollfd ready{terminal, POLLIN, 0};
        char chunk[4096];
        ssize_t got = 0;
        while (::poll(&ready, 1, waitMs) > 0 && (got = ::read(terminal, chunk, sizeof chunk)) > 0)
            shown.append(chunk, got);
    };
    int status = 0;
    bool ended = false;
    for (int step = 0; step < 900 && !ended; ++step) {
        readShown(100);
        ended = ::waitpid(child, &status, WNOHANG) == child;
    }
    readShown(0);
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        ADD_FAILURE() << "the run did not end: " << shown.toStdString();
    }
    ::close(held);
    ::close(terminal);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == static_cast<int>(ExitCode::PrintFailed))
        << status << shown.toStdString();
    EXPECT_FALSE(shown.contains("Password")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("The print system asks for a password")) << shown.toStdString();
    EXPECT_TRUE(server.Documents().empty());
}

// A run stopped while the print system holds its job (the document half
// handed over) leaves neither the print copy nor the spool in the temporary
// folder, and cancels the job first where the print server still answers; a
// server that no longer answers does not keep the run from ending.
TEST_F(CommandLineRun, AQuitWhileThePrintSystemHoldsTheJobLeavesNoFile) {
    using Behaviour = testsupport::IppStandIn::Behaviour;
    const struct {
        int sig;
        Behaviour behaviour;
        std::vector<int> cancelled;
    } rows[] = {
        {SIGTERM, Behaviour::HoldsDocument, {1}},
        {SIGINT, Behaviour::HoldsDocument, {1}},
        {SIGHUP, Behaviour::HoldsDocument, {1}},
        {SIGTERM, Behaviour::HoldsDocumentThenSilent, {}},
    };
    const QString in = WriteMixed(2);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sig);
        SCOPED_TRACE(static_cast<int>(row.behaviour));
        const testsupport::IppStandIn server(row.behaviour);
        QProcess program;
        program.setProcessEnvironment(PrintEnvironment(server.Address()));
        program.start(programtest::ProgramPath(),
                      {in, QStringLiteral("--t"), QStringLiteral("--p")});
        ASSERT_TRUE(program.waitForStarted(20000));
        // The bounds only end a hang.
        ASSERT_TRUE(server.WaitUntilHolding(120000));
        ::kill(static_cast<pid_t>(program.processId()), row.sig);
        const bool ended = program.waitForFinished(60000);
        if (!ended)
            program.kill();
        ASSERT_TRUE(ended);
        EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
        EXPECT_EQ(server.Cancelled(), row.cancelled);
        EXPECT_EQ(LeftInTemporaryFolder(), QStringList());
    }
}

} // namespace
