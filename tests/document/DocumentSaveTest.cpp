// Saving a document: round trips on generated documents (outline, links,
// annotations, a filled field, labels: all kept, stamps in the page
// content, `qpdf --check` clean), saving over the source, saves that cannot
// be made, and the output filters.

#include "../platform/PdfTestSupport.h"
#include "DocumentTestSupport.h"
#include "FileSizeLimit.h"
#include "PdfOutlineFixtures.h"
#include "QpdfCheck.h"
#include "SpecialNodes.h"
#include "TestFiles.h"

#include "document/DocumentSave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace doctest;
using namespace fixtures;

namespace {

// A file that cannot be opened reads as empty. The callers compare with text they wrote
// themselves, so a file that has vanished fails the comparison like a changed one.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class DocumentSaveTest : public DocumentTest {
protected:
    // Four pages with an outline entry per page, a link from page 0 to page
    // 3, a note on page 1, a filled field on page 2, labels i, ii, 1, 2.
    QString richFile() {
        // Page widths start at 200 and rise by one, so a width tells which page stands where after
        // an edit. The labels run in lower-case roman from page 0 and start again at 1 in decimal
        // from page 2.
        const QString path = writeFile("rich.pdf", 4, 200, {{0, 'r', {}, 1}, {2, 'D', {}, 1}});
        // "B1" is a child of "B" but leads to another page, so removing the page of "B" alone
        // leaves a child whose target still exists. The checks here are EXPECT because ASSERT can
        // only be used in a function returning void.
        EXPECT_TRUE(AddPdfFixtureOutline(path, {{"A", 0}, {"B", 1, {{"B1", 3}}}, {"C", 2}}));
        EXPECT_TRUE(AddPdfFixtureLink(path, 0, 3));
        EXPECT_TRUE(
            AddPdfFixtureAnnotations(path, 1, {{"Text", {10, 10, 30, 30}, "Ann", "Note", {}}}));
        EXPECT_TRUE(AddPdfFixtureTextField(path, 2, "case", "42-A"));
        return path;
    }

    DocumentSaveResult save(DocumentModel& model, const QString& target,
                            std::optional<platform::PdfFilter> filter = std::nullopt) {
        // The job works on the caller's model and not on a copy, so the tests can read from that
        // model whether the save cleared its modified flag.
        DocumentSave job(model, target, std::move(filter));
        job.setStaticId(true);
        return job.run();
    }

    // The stamps drawn into each written page (image names in its resources).
    static std::vector<size_t> stampCounts(const QString& path, int pages) {
        // The generated pages have no images of their own, so the number of names is the number of
        // stamps drawn. A stamp drawn twice would count as two.
        std::vector<size_t> out;
        for (int i = 0; i < pages; ++i)
            out.push_back(PdfPageXObjectNames(path, i).size());
        return out;
    }
};

TEST_F(DocumentSaveTest, RoundTripKeepsTheDocumentAndPutsStampsInTheContent) {
    auto model = openModel(richFile());
    ASSERT_TRUE(model);
    // addStamp returns the stamp's index on its page, and so the second stamp on page 2 gives 1
    // while the first one on each page gives 0.
    ASSERT_EQ(model->addStamp(0, stamp(10, 10)), 0);
    ASSERT_EQ(model->addStamp(2, stamp(20, 20)), 0);
    ASSERT_EQ(model->addStamp(2, stamp(30, 30)), 1);
    // Set by hand so that the false expected after the save can only come from the save.
    model->setModified(true);
    const QString out = dir.filePath("out.pdf");

    const DocumentSaveResult result = save(*model, out);

    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_EQ(result.path, out);
    EXPECT_FALSE(model->isModified());
    EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
    EXPECT_EQ(stampCounts(out, 4), (std::vector<size_t>{1, 0, 2, 0}));
    // Each row is title, page index and depth. The reader gives the tree as a flat list with a
    // parent before its children, so "B1" follows "B" at depth 1.
    const std::vector<PdfFixtureOutlineRead> outline = {
        {"A", 0, 0}, {"B", 1, 0}, {"B1", 3, 1}, {"C", 2, 0}};
    EXPECT_EQ(ReadPdfFixtureOutline(out), outline);
    EXPECT_EQ(ReadPdfFixtureLinks(out, 0), std::vector<int>{3});
    EXPECT_EQ(ReadPdfFixtureAnnotationCount(out, 1, "Text"), 1);
    EXPECT_EQ(ReadPdfFixtureFields(out), std::vector<QString>{"case=42-A"});
    // The labels are read through a new model of the written file, since the old model would give
    // its own labels even if none had been written.
    auto written = openModel(out);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pageLabels(), (QStringList{"i", "ii", "1", "2"}));
}

TEST_F(DocumentSaveTest, PageEditsCarryOutlineLinksAndLabelsWithTheirPages) {
    auto model = openModel(richFile());
    ASSERT_TRUE(model);
    // The width of 500 lies outside the 200 to 203 of the rich file and marks the dropped page in
    // the check of the widths.
    const QString dropped = writeFile("dropped.pdf", 1, 500);
    ASSERT_TRUE(model->movePage(3, 0));                // 3 0 1 2
    ASSERT_TRUE(model->removePage(2));                 // 3 0 2
    ASSERT_TRUE(model->insertFile(dropped, 1, {}).ok); // 3 D 0 2
    ASSERT_EQ(model->addStamp(1, stamp(5, 5)), 0);     // on the dropped page
    const QString out = dir.filePath("out.pdf");

    // The three page edits and the stamp exist only in the model until here; this one save has to
    // carry them all into the file.
    ASSERT_TRUE(save(*model, out).ok);

    EXPECT_EQ(pdftest::QpdfCheckFailure(out).toStdString(), "");
    EXPECT_EQ(widths(*openModel(out)), (std::vector<int>{203, 500, 200, 202}));
    // "B" led to the removed page: it goes, its child takes its place.
    const std::vector<PdfFixtureOutlineRead> outline = {{"A", 2, 0}, {"B1", 0, 0}, {"C", 3, 0}};
    // With the pages in the order 3 D 0 2, "A" on old page 0 is at index 2, "B1" on old page 3 at
    // 0 and "C" on old page 2 at 3. "B1" moves up from depth 1 to 0.
    EXPECT_EQ(ReadPdfFixtureOutline(out), outline);
    // The link went from old page 0 to old page 3. These now stand at 2 and 0, so both its page
    // and its target have to be renumbered.
    EXPECT_EQ(ReadPdfFixtureLinks(out, 2), std::vector<int>{0});
    // The note was on old page 1 and went with it; the page now at index 0 is old page 3, which
    // had none.
    EXPECT_EQ(ReadPdfFixtureAnnotationCount(out, 0, "Text"), 0);
    EXPECT_EQ(stampCounts(out, 4), (std::vector<size_t>{0, 1, 0, 0}));
    // Compared with the model's own labels, so the file must show what the model showed before the
    // save, the dropped page included.
    EXPECT_EQ(openModel(out)->pageLabels(), model->pageLabels());
}

TEST_F(DocumentSaveTest, SavingOverTheSourceTwiceDrawsEveryStampOnce) {
    const QString source = richFile();
    auto model = openModel(source);
    ASSERT_TRUE(model);
    ASSERT_EQ(model->addStamp(0, stamp(10, 10)), 0);
    // From here the source file itself holds the first stamp in its page content, while the model
    // stays open on it.
    ASSERT_TRUE(save(*model, source).ok);
    ASSERT_EQ(model->addStamp(1, stamp(40, 40)), 0);

    // The same model saves again without being reopened. If it drew the first stamp onto the page
    // that already has it, page 0 would count 2 and not 1.
    const DocumentSaveResult second = save(*model, source);

    ASSERT_TRUE(second.ok) << second.message.toStdString();
    EXPECT_EQ(pdftest::QpdfCheckFailure(source).toStdString(), "");
    EXPECT_EQ(stampCounts(source, 4), (std::vector<size_t>{1, 1, 0, 0}));
    EXPECT_EQ(ReadPdfFixtureOutline(source).size(), 4u);
    EXPECT_EQ(ReadPdfFixtureFields(source), std::vector<QString>{"case=42-A"});
    // Nothing is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rich.pdf"});
}

// The save is a function of the case so that a case can set up a condition, such as a full disk,
// that holds during its own save and no longer.
struct FailureCase {
    const char* name;
    std::function<QString(const QString& folder)> target; // made in the folder
    std::function<DocumentSaveResult(DocumentModel&, const QString&)> save;
};

TEST_F(DocumentSaveTest, ASaveThatCannotBeMadeChangesNothing) {
    auto model = openModel(richFile());
    ASSERT_TRUE(model);
    // Pixels that vary this much compress badly. The stamp has 300 x 300 x 4 = 360000 bytes before
    // compression, which makes the written file pass the 8 KiB limit of the full disk case.
    QImage noise(300, 300, QImage::Format_ARGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgba(x * 7 ^ y * 13, x * y, y * 3, 255));
    auto big = std::make_shared<CustomPic>(300, 300);
    big->Picture = noise;
    big->TheRect = QRectF(0, 0, 200, 200);
    ASSERT_EQ(model->addStamp(0, big), 0);
    // A failed save must not pass for a saved document, so the flag has to be set before and still
    // be set after each case.
    model->setModified(true);
    const QString existing = dir.filePath("existing.pdf");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("previous contents");
    }
    // The cases that fail by their target alone share this ordinary save.
    auto plain = [this](DocumentModel& m, const QString& t) { return save(m, t); };
    const FailureCase cases[] = {
        {"missing folder", [](const QString& d) { return d + "/no/such/folder/out.pdf"; }, plain},
        {"target is a folder", [](const QString& d) { return d; }, plain},
        {"full disk", [existing](const QString&) { return existing; },
         [this](DocumentModel& m, const QString& t) {
             // The limit goes out of scope when the lambda returns, after the save has finished,
             // so the checks and any later case run without it.
             FileSizeLimit limit(8 * 1024);
             return save(m, t);
         }},
    };
    // All cases use one model in turn, so a failed save must also leave it fit for the next
    // attempt.
    for (const FailureCase& c : cases) {
        const QString target = c.target(dir.path());
        const DocumentSaveResult result = c.save(*model, target);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_TRUE(result.message.startsWith("Unable to save the file"))
            << c.name << ": " << result.message.toStdString();
        EXPECT_TRUE(model->isModified()) << c.name;
        // Checked after every case, though only the full disk case aims at this file. There the
        // write fails midway, and the old contents survive only if the new ones are not written
        // straight over them.
        EXPECT_EQ(contents(existing), QByteArray("previous contents")) << c.name;
    }
    // A partly written file left behind by any of the cases would show up in this list, hidden
    // ones included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"existing.pdf", "rich.pdf"}));
}

// The save panel's target that is no regular file, directly or through a
// link, is refused and stays as it was.
TEST_F(DocumentSaveTest, ATargetThatIsNoRegularFileIsRefusedAndStays) {
    auto model = openPages(2);
    ASSERT_TRUE(model);
    int number = 0;
    for (const NodeTarget& row : kNodeTargets) {
        SCOPED_TRACE(std::string(NodeKindName(row.kind)) + (row.throughLink ? " by a link" : ""));
        // Each row has a folder of its own, nodes1, nodes2 and so on, so the count of entries
        // below belongs to that row alone.
        const QString folder = dir.filePath(QStringLiteral("nodes%1").arg(++number));
        ASSERT_TRUE(QDir().mkpath(folder));
        const std::optional<PlacedNode> placed = PlaceNode(row, folder, "node.pdf", "link.pdf");
        // The skip ends the whole test and not just this row. Rows that need root must therefore
        // stay last in kNodeTargets, or the rows after them would go untested.
        if (!placed)
            GTEST_SKIP() << "a device needs root"; // the last rows
        const QString& node = placed->node;
        const QString& target = placed->target;
        const DocumentSaveResult result = save(*model, target);
        EXPECT_FALSE(result.ok);
        // The message names the file as it was asked for: with a link, that is the target's name
        // and not necessarily the node's.
        EXPECT_EQ(result.message.toStdString(),
                  QStringLiteral("Unable to save the file “%1”: it is not a regular file.")
                      .arg(QFileInfo(target).fileName())
                      .toStdString());
        // Asked of the node and not of the link. A save that put a new file in its place would
        // turn it into a regular file.
        EXPECT_EQ(NodeAt(node), QString::fromLatin1(NodeKindName(row.kind)));
        // Through a link the folder holds the node and the link, otherwise the node alone. One
        // entry more would be a leftover of the save.
        EXPECT_EQ(testsupport::EntriesIn(folder).size(), row.throughLink ? 2 : 1);
    }
}

// What the save panel and Save All are told: a file marked read-only, or one
// of the program's own files, is refused by its name and stays as it was.
TEST_F(DocumentSaveTest, AReadOnlyFileOrAProgramFileIsRefusedByName) {
    auto model = openPages(2);
    ASSERT_TRUE(model);
    const QString readOnly = dir.filePath(QStringLiteral("exhibit.pdf"));
    testsupport::WriteFile(readOnly, "finished");
    // No write permission is left, not even for the owner. The file can still be read, which the
    // comparison of its contents needs.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ReadOther));
    const QString program = dir.filePath(QStringLiteral("data"));
    // An ordinary file whose only distinction is that it lies in the folder given as
    // programFolder.
    const QString database = program + QStringLiteral("/Marquillo.db");
    testsupport::WriteFile(database, "database");
    const struct {
        QString target;
        const char* why;
    } rows[] = {
        {readOnly, "it is read-only"},
        {database, "it is one of the program's own files"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const QByteArray before = contents(row.target);
        // Built here and not through save(), because replaceOnly has to be set on the job before
        // it runs.
        DocumentSave job(*model, row.target);
        platform::Replaceable usersTarget;
        usersTarget.programFolder = program;
        job.replaceOnly(usersTarget);
        const DocumentSaveResult result = job.run();
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.message.toStdString(),
                  QStringLiteral("Unable to save the file “%1”: %2.")
                      .arg(QFileInfo(row.target).fileName(), QLatin1String(row.why))
                      .toStdString());
        EXPECT_EQ(contents(row.target), before);
    }
}

TEST_F(DocumentSaveTest, ProgressRisesToTheEnd) {
    auto model = openPages(5);
    ASSERT_TRUE(model);
    // Declared before the job, whose progress callback holds a reference to it, and so destroyed
    // after the job.
    std::vector<int> seen;
    DocumentSave job(*model, dir.filePath("out.pdf"));
    job.setProgress([&seen](int percent, const QString&) { seen.push_back(percent); });
    ASSERT_TRUE(job.run().ok);
    // Three reports mean at least one besides the first and the last. Equal neighbours are
    // allowed, since is_sorted only rejects a fall.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
}

// --- Output filters

class DocumentFilterTest : public DocumentSaveTest {
protected:
    // A skip in SetUp keeps the test body from running, so without Ghostscript the tests of this
    // fixture are reported as skipped and not as failed.
    void SetUp() override {
        if (platform::PdfAvailableFilters().empty())
            GTEST_SKIP() << "Ghostscript is not installed (scripts/setup installs it)";
    }

    // A page filled red, with a blue stamp.
    std::unique_ptr<DocumentModel> colouredModel() {
        // Only the first page is filled; the second stays blank.
        PdfFixture fixture = PdfFixtureOfPages(2, 200, 200);
        fixture.pages[0].fill = QColor(Qt::red);
        const QString path = dir.filePath("colour.pdf");
        EXPECT_TRUE(WritePdfFixture(path, fixture));
        auto model = openModel(path);
        auto blue = std::make_shared<CustomPic>(40, 40);
        blue->Picture = Filled(blue->Picture.size(), QColor(Qt::blue));
        // The stamp covers 50 to 90 in both directions on a page of 200 by 200. The tests sample
        // (70, 70) for the stamp and (10, 10) for the red ground.
        blue->TheRect = QRectF(50, 50, 40, 40);
        EXPECT_EQ(model->addStamp(0, blue), 0);
        model->setModified(true);
        return model;
    }

    static platform::PdfFilter filter(platform::PdfFilterKind kind,
                                      platform::PdfFilterSettings settings = {}) {
        return platform::PdfFilter(kind, std::move(settings));
    }
};

TEST_F(DocumentFilterTest, AvailableFiltersHaveClearNames) {
    QStringList names;
    for (const auto& f : platform::PdfAvailableFilters())
        names << f.displayName();
    EXPECT_EQ(names, (QStringList{"Gray Tone", "Reduce File Size"}));
    // A Ghostscript that cannot be found leaves no filter to offer, which is the same empty list
    // that makes SetUp skip.
    platform::PdfFilterSettings missing;
    missing.ghostscript = dir.filePath("no-such-gs");
    EXPECT_TRUE(platform::PdfAvailableFilters(missing).empty());
}

// A plain test without the fixture: it builds its filters by hand and runs none, so it does not
// depend on Ghostscript.
TEST(DocumentSaveFilterChoices, NoneThenASeparatorThenEachFilterByIndex) {
    platform::PdfFilterSettings settings;
    const std::vector<platform::PdfFilter> filters = {
        platform::PdfFilter(platform::PdfFilterKind::GrayTone, settings),
        platform::PdfFilter(platform::PdfFilterKind::ReduceFileSize, settings)};
    QStringList rows;
    // The separator has no title, so its row would end in a blank; trimming leaves "-1".
    for (const auto& row : DocumentSaveFilterChoices(filters))
        rows << QString("%1 %2").arg(row.tag).arg(row.title).trimmed();
    EXPECT_EQ(rows, (QStringList{"-2 None", "-1", "0 Gray Tone", "1 Reduce File Size"}));
    // Without filters the None row and the separator are still there.
    EXPECT_EQ(DocumentSaveFilterChoices({}).size(), 2u);
    EXPECT_FALSE(DocumentSaveFilterForTag(filters, kSaveFilterNone));
    EXPECT_FALSE(DocumentSaveFilterForTag(filters, kSaveFilterSeparator));
    // Two filters have the tags 0 and 1, so 2 is the first tag past the end and gives no filter,
    // just as the two negative tags do.
    EXPECT_FALSE(DocumentSaveFilterForTag(filters, 2));
    // Asserted because the next check dereferences the result.
    ASSERT_TRUE(DocumentSaveFilterForTag(filters, 1));
    EXPECT_EQ(DocumentSaveFilterForTag(filters, 1)->kind(),
              platform::PdfFilterKind::ReduceFileSize);
}

TEST_F(DocumentFilterTest, GrayToneGivesGrayPagesWithTheStampStillThere) {
    auto model = colouredModel();
    const QString out = dir.filePath("gray.pdf");
    const DocumentSaveResult result = save(*model, out, filter(platform::PdfFilterKind::GrayTone));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    EXPECT_FALSE(model->isModified());
    auto written = pdftest::OpenOk(out);
    ASSERT_TRUE(written);
    ASSERT_EQ(written->pageCount(), 2);
    const QImage page = written->page(0)->render(1.0);
    ASSERT_FALSE(page.isNull());
    // Every pixel is looked at, as colour could survive in the stamp alone. ASSERT stops at the
    // first coloured one, where EXPECT could report a failure for each pixel.
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QRgb p = page.pixel(x, y);
            ASSERT_TRUE(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p)) << x << "," << y;
        }
    }
    // Red and blue are different grays: the stamp is still told apart.
    EXPECT_NE(qGray(page.pixel(70, 70)), qGray(page.pixel(10, 10)));
    // The list also shows that no unfiltered file made on the way stays behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"colour.pdf", "gray.pdf"}));
}

// A filtered save through a link replaces the file the link leads to, in
// its own folder, and leaves the link.
TEST_F(DocumentFilterTest, AFilteredSaveThroughALinkReplacesTheFileItLeadsTo) {
    auto model = colouredModel();
    // The real file lies in another folder than its link, so a file left beside either of them can
    // be told apart.
    ASSERT_TRUE(QDir(dir.path()).mkdir("elsewhere"));
    const QString real = dir.filePath("elsewhere/real.pdf");
    {
        QFile file(real);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("previous contents");
    }
    const QString link = dir.filePath("link.pdf");
    ASSERT_TRUE(QFile::link(real, link));
    const DocumentSaveResult result = save(*model, link, filter(platform::PdfFilterKind::GrayTone));
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    // A save that replaced the name it was given would leave a regular file here and the old
    // contents in the real file.
    EXPECT_EQ(NodeAt(link), "link");
    auto written = pdftest::OpenOk(real);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pageCount(), 2);
    EXPECT_EQ(QDir(dir.filePath("elsewhere")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"real.pdf"});
}

// Ghostscript reads no file locked with a password and writes no
// protection: a filtered save of a protected document comes out filtered and
// protected as its source is (method, passwords, permissions), opening with
// the password that opened the source, and leaves no unprotected copy beside
// it.
TEST_F(DocumentFilterTest, AFilteredSaveKeepsTheSourcesProtection) {
    struct Case {
        const char* name;
        QString user;
        bool restricted;
    };
    // The first document cannot be opened without its password. The second opens with an empty one
    // but carries restrictions, which a save could lose without anyone being asked for a password.
    const Case cases[] = {{"user password", "user", false},
                          {"owner password only, print and modify forbidden", "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so that the list at the end holds this case's two files
        // only.
        QTemporaryDir folder;
        PdfFixture fixture = PdfFixtureOfPages(2, 200, 200);
        fixture.pages[0].fill = QColor(Qt::red);
        fixture.userPassword = c.user;
        fixture.ownerPassword = "owner";
        fixture.encryption = PdfFixtureEncryption::Aes256;
        fixture.forbidPrintAndModify = c.restricted;
        const QString in = folder.filePath("locked.pdf");
        ASSERT_TRUE(WritePdfFixture(in, fixture));
        // Opened with the user password alone. The owner password is not given here or to the
        // save, yet the written file has to keep it.
        DocumentOpenResult opened = DocumentModel::open(in, c.user, {});
        ASSERT_TRUE(opened.ok) << opened.message.toStdString();
        auto blue = std::make_shared<CustomPic>(40, 40);
        blue->Picture = Filled(blue->Picture.size(), QColor(Qt::blue));
        blue->TheRect = QRectF(50, 50, 40, 40);
        ASSERT_EQ(opened.model->addStamp(0, blue), 0);

        const QString out = folder.filePath("gray.pdf");
        const DocumentSaveResult result =
            save(*opened.model, out, filter(platform::PdfFilterKind::GrayTone));
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        // The description of the source's encryption is the expected value, so method and
        // permissions are compared without being spelled out for each case.
        EXPECT_EQ(QpdfShowEncryption(out, c.user).toStdString(),
                  QpdfShowEncryption(in, c.user).toStdString());
        EXPECT_EQ(QpdfCheckFailure(out, false, c.user).toStdString(), "");
        // Opening without a password must succeed exactly when the user password is empty. This
        // catches a file written without protection in the first case and one locked too tightly
        // in the second.
        EXPECT_EQ(platform::PdfDocument::open(out).ok(), c.user.isEmpty());
        auto written = pdftest::OpenOk(out, c.user);
        ASSERT_TRUE(written);
        ASSERT_EQ(written->pageCount(), 2);
        const QImage page = written->page(0)->render(1.0);
        ASSERT_FALSE(page.isNull());
        // Two samples suffice here: the stamp must be gray and still differ from the ground.
        const QRgb stamp = page.pixel(70, 70), ground = page.pixel(10, 10);
        EXPECT_TRUE(qRed(stamp) == qGreen(stamp) && qGreen(stamp) == qBlue(stamp));
        EXPECT_NE(qGray(stamp), qGray(ground));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"gray.pdf", "locked.pdf"}));
    }
}

TEST_F(DocumentFilterTest, AFilterThatCannotRunReplacesNothing) {
    platform::PdfFilterSettings missing;
    missing.ghostscript = dir.filePath("no-such-gs");
    platform::PdfFilterSettings failing;
    failing.ghostscript = "false"; // found, ends with a failure
    platform::PdfFilterSettings silent;
    silent.ghostscript = "true"; // ends well but writes nothing
    // The three fail at different points: the program is not found, it ends with a failure, or it
    // reports success without output. The last shows that the exit status alone is not enough to
    // replace the target.
    const std::pair<const char*, platform::PdfFilterSettings> cases[] = {
        {"missing ghostscript", missing}, {"failing run", failing}, {"no output", silent}};
    auto model = colouredModel();
    const QString target = dir.filePath("target.pdf");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("previous contents");
    }
    for (const auto& [name, settings] : cases) {
        const DocumentSaveResult result =
            save(*model, target, filter(platform::PdfFilterKind::GrayTone, settings));
        EXPECT_FALSE(result.ok) << name;
        // The message has to name the filter, which tells the user that the filter failed and not
        // the writing of the target.
        EXPECT_TRUE(result.message.contains("Gray Tone"))
            << name << ": " << result.message.toStdString();
        EXPECT_TRUE(model->isModified()) << name;
        EXPECT_EQ(contents(target), QByteArray("previous contents")) << name;
    }
    // The unfiltered document made for the filter must be gone after a failure too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"colour.pdf", "target.pdf"}));
}

TEST_F(DocumentFilterTest, ReduceFileSizeKeepsPagesAndAnnotations) {
    auto model = openModel(richFile());
    ASSERT_TRUE(model);
    const QString out = dir.filePath("small.pdf");
    ASSERT_TRUE(save(*model, out, filter(platform::PdfFilterKind::ReduceFileSize)).ok);
    auto written = pdftest::OpenOk(out);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pageCount(), 4);
    // The note of the rich file was on page 1 and must still be an annotation there after the
    // filter has rewritten the document.
    EXPECT_EQ(ReadPdfFixtureAnnotationCount(out, 1, "Text"), 1);
}

} // namespace
