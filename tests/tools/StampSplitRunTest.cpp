// The splitting run from the stamp-and-split window's Save button: one PDF
// per piece with its page numbers, the documents list, the combined document
// with one outline entry per piece, written from the document in memory;
// the pieces carry nothing of the pages outside them; names made safe; the
// external link handed only what the run wrote.

#include "../docwindow/DocWindowTestSupport.h"

#include "PdfOutlineFixtures.h"
#include "RecordingLink.h"
#include "StampInk.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include "common/BordereauTemplate.h"
#include "controls/BevelButton.h"
#include "platform/Folders.h"
#include "platform/RegularFile.h"
#include "tools/LinkModule.h"
#include "tools/wStampSplit.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include <map>
#include <set>

using namespace dwtest;
using namespace fixtures;

namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file as `qpdf --qdf` writes it: every stream uncompressed, so that a
// font's name, a text or a picture's bytes can be found by grep.
QByteArray QdfBytes(const QString& path) {
    const QString qdf = path + QStringLiteral(".qdf");
    QProcess qpdf;
    qpdf.start("qpdf", {"--qdf", "--object-streams=disable", path, qdf});
    EXPECT_TRUE(qpdf.waitForFinished(60000));
    const QByteArray bytes = FileBytes(qdf);
    QFile::remove(qdf);
    return bytes;
}

QStringList FilesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The text of each page's content streams, in page order, from the qdf
// form of the file: pages drawn alike may share a stream, which qpdf writes
// once, so each page's /Contents is followed to its streams.
std::vector<QString> PageContents(const QString& qdf) {
    static const QRegularExpression object(
        QStringLiteral("\\n(\\d+) 0 obj\\n<<\\n(?:(?!endobj)[^\\n]*\\n)*?>>\\nstream\\n"));
    static const QRegularExpression contents(QStringLiteral("/Contents (\\[[^\\]]*\\]|\\d+ 0 R)"));
    static const QRegularExpression reference(QStringLiteral("(\\d+) 0 R"));
    std::map<int, QString> streams;
    for (const auto& match : object.globalMatch(qdf)) {
        const qsizetype end = qdf.indexOf(QStringLiteral("endstream"), match.capturedEnd());
        streams[match.captured(1).toInt()] =
            qdf.mid(match.capturedEnd(), end - match.capturedEnd());
    }
    std::vector<QString> pages;
    const QStringList sections = qdf.split(QStringLiteral("\n%% Page "));
    for (int i = 1; i < sections.size(); ++i) {
        QString text;
        const QString refs = contents.match(sections[i]).captured(1);
        for (const auto& ref : reference.globalMatch(refs))
            text += streams[ref.captured(1).toInt()] + QLatin1Char('\n');
        pages.push_back(text);
    }
    return pages;
}

// Per page, the stamps drawn on it: a stamp may be drawn as several bands of
// rows (parts it shares with other stamps), all at its left edge and width,
// so the distinct (width, left) of the drawing operators count the stamps.
std::vector<int> DrawnStamps(const QString& path) {
    static const QRegularExpression draw(
        QStringLiteral("q ([-0-9.]+) 0 0 [-0-9.]+ ([-0-9.]+) [-0-9.]+ cm /MqSt\\d+ Do Q"));
    std::vector<int> counts;
    for (const QString& content : PageContents(QString::fromLatin1(QdfBytes(path)))) {
        std::set<std::pair<QString, QString>> drawn;
        for (const auto& match : draw.globalMatch(content))
            drawn.insert({match.captured(1), match.captured(2)});
        counts.push_back(static_cast<int>(drawn.size()));
    }
    return counts;
}

class StampSplitRunTest : public DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        LinkModule::ResetModuleState();
        // Page-number labels at a size a user would choose: the preference's
        // own default, 0, would draw an empty label.
        app.Pref_NumberPageFont = QStringLiteral("DejaVu Sans");
        app.Pref_NumberPageFontSize = 12;
        app.Pref_UseStampCounter = false;
        app.Pref_PiecePrefix = 0;
        ASSERT_TRUE(out.isValid());
    }
    void TearDown() override {
        LinkModule::ResetModuleState();
        DocWindowTest::TearDown();
    }

    // Ten pages; pages 6 to 10 show "SECRET-n" in a font and a picture of
    // their own, all named in one resource dictionary that every page
    // shares; page 1 links to page 2 and to page 9.
    QString writeTenPages() {
        PdfFixture fixture = PdfFixtureOfPages(10, 300, 400);
        fixture.sharedResources = true;
        for (int i = 0; i < 10; ++i) {
            fixture.pages[i].fill = QColor(pvtest::kPageColour);
            if (i >= 5) {
                fixture.pages[i].text = QStringLiteral("SECRET-%1").arg(i + 1);
                fixture.pages[i].imageMarker = QStringLiteral("SECRETIMG-%1").arg(i + 1).toLatin1();
            }
        }
        const QString path = dir.filePath(QStringLiteral("Case.pdf"));
        EXPECT_TRUE(WritePdfFixture(path, fixture));
        EXPECT_TRUE(AddPdfFixtureLink(path, 0, 1));
        EXPECT_TRUE(AddPdfFixtureLink(path, 0, 8));
        return path;
    }

    // Stamps on page 1, a group on pages 3 to 5, a stamp on page 8; the
    // stamp-and-split window open over the document, writing into `out`.
    wStampSplit& openSplit(const QString& path) {
        wMain& window = open(path);
        document = &window;
        window.ShowStampAndSplit = [this](wMain& caller, const StampGroups& groups) {
            wStampSplit::HandleStampAnSplitWIndow(app, caller, groups);
        };
        window.StampAndSplitWindow = [](const wMain& caller) -> QWidget* {
            return wStampSplit::MyStampAndSplitWindow(caller);
        };
        stampThreeGroups(window);
        window.HandleStampAnSplitWIndow();
        wStampSplit* split = wStampSplit::MyStampAndSplitWindow(window);
        EXPECT_NE(split, nullptr);
        split->UpdateCB();
        split->ChooseDestinationFolder = [this] { return out.path(); };
        return *split;
    }

    // Only the outputs named are ticked.
    static void tick(wStampSplit& split, std::initializer_list<QCheckBox*> boxes) {
        for (QCheckBox* box : {split.CBGenerateAllFiles(), split.CBGenerateDoc(), split.CBBCP(),
                               split.CBTxt(), split.CBNumberPages(), split.CBRTF()})
            box->setChecked(false);
        for (QCheckBox* box : boxes)
            box->setChecked(true);
    }

    static void setTitles(wStampSplit& split, const QStringList& titles) {
        for (int row = 0; row < titles.size(); ++row)
            split.LBTitle()->topLevelItem(row)->setText(wStampSplit::ColTitle, titles[row]);
    }

    QString outFile(const QString& name) const { return QDir(out.path()).filePath(name); }

    QTemporaryDir out;
    wMain* document = nullptr;
};

} // namespace

TEST_F(StampSplitRunTest, TenPagesGiveThreePiecesTheirListAndTheCombinedDocument) {
    wStampSplit& split = openSplit(writeTenPages());
    split.TFDocNumber()->setText(QStringLiteral("5"));
    setTitles(split, {"Intro", "Body Part", "End.pdf"});
    tick(split,
         {split.CBGenerateAllFiles(), split.CBNumberPages(), split.CBGenerateDoc(), split.CBTxt()});
    split.TFDocName()->setText(QStringLiteral("Bundle"));
    std::vector<int> placed;
    for (int page = 0; page < 10; ++page)
        placed.push_back(static_cast<int>(stamps(*document, page).ThePictures.size()));
    const QString title = document->windowTitle();
    ASSERT_TRUE(document->DocIsModified());
    ASSERT_TRUE(split.bSave()->isEnabled());

    split.bSave()->click();

    EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    EXPECT_EQ(
        FilesIn(out.path()),
        (QStringList{"Bundle.pdf", "Document No 5 - Intro.pdf", "Document No 6 - Body Part.pdf",
                     "Document No 7 - End.pdf", "Document note - Bundle.txt"}));
    const struct {
        const char* file;
        int first; // the piece's first page in the document
        int pages;
    } pieces[] = {{"Document No 5 - Intro.pdf", 0, 2},
                  {"Document No 6 - Body Part.pdf", 2, 5},
                  {"Document No 7 - End.pdf", 7, 3},
                  {"Bundle.pdf", 0, 10}};
    for (const auto& piece : pieces) {
        const QString path = outFile(piece.file);
        ASSERT_EQ(ReadPdfStructure(path).pages, piece.pages) << piece.file;
        // Every page: its own stamps and its page number.
        const std::vector<int> drawn = DrawnStamps(path);
        ASSERT_EQ(drawn.size(), static_cast<size_t>(piece.pages)) << piece.file;
        for (int i = 0; i < piece.pages; ++i)
            EXPECT_EQ(drawn[static_cast<size_t>(i)],
                      placed[static_cast<size_t>(piece.first + i)] + 1)
                << piece.file << " page " << i + 1;
    }
    EXPECT_EQ(ReadPdfFixtureOutline(outFile("Bundle.pdf")),
              (std::vector<PdfFixtureOutlineRead>{{"Document No 5 : Intro", 0, 0},
                                                  {"Document No 6 : Body Part", 2, 0},
                                                  {"Document No 7 : End", 7, 0}}));
    EXPECT_EQ(
        FileBytes(outFile("Document note - Bundle.txt")),
        QByteArray("Document No 5 : Intro\rDocument No 6 : Body Part\rDocument No 7 : End\r"));

    // The page numbers are the document's stamps now, numbered within each
    // piece.
    const auto pageNumber = [&](int page) {
        return stamps(*document, page).ThePictures.back()->TheText;
    };
    EXPECT_EQ(pageNumber(0), QStringLiteral("Document No 5 - Intro - page 1/ 2  "));
    EXPECT_EQ(pageNumber(6), QStringLiteral("Document No 6 - Body Part - page 5/ 5  "));
    EXPECT_EQ(pageNumber(9), QStringLiteral("Document No 7 - End.pdf - page 3/ 3  "));
    // Drawn at the preferences' size: as high as its text, its letters in
    // ink.
    const CustomPic& label = *stamps(*document, 0).ThePictures.back();
    EXPECT_GE(label.TheRect.height(), app.Pref_NumberPageFontSize);
    EXPECT_GT(StampInk(label), 1000);
    // The window was never saved.
    EXPECT_EQ(document->windowTitle(), title);
    EXPECT_TRUE(document->DocIsModified());
    EXPECT_EQ(QFileInfo(document->TheSourceFile()).fileName(), QStringLiteral("Case.pdf"));
    EXPECT_EQ(wStampSplit::MyStampAndSplitWindow(*document), &split);
}

TEST_F(StampSplitRunTest, APieceHoldsNothingOfThePagesOutsideItAndItsLinksLeadOnlyInside) {
    wStampSplit& split = openSplit(writeTenPages());
    setTitles(split, {"Intro", "Body", "End"});
    tick(split, {split.CBGenerateAllFiles(), split.CBGenerateDoc()});
    split.TFDocName()->setText(QStringLiteral("All"));
    split.bSave()->click();
    ASSERT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();

    const QByteArray intro = QdfBytes(outFile("Document No 1 - Intro.pdf"));
    ASSERT_FALSE(intro.isEmpty());
    EXPECT_FALSE(intro.contains("SECRET"));
    EXPECT_FALSE(intro.contains("Helvetica"));
    // Pages 3 to 7 hold pages 6 and 7, and nothing of 8 to 10.
    const QByteArray body = QdfBytes(outFile("Document No 2 - Body.pdf"));
    for (int page = 6; page <= 10; ++page) {
        const bool inside = page <= 7;
        EXPECT_EQ(body.contains(QStringLiteral("(SECRET-%1)").arg(page).toLatin1()), inside)
            << page;
        EXPECT_EQ(body.contains(QStringLiteral("SECRETIMG-%1").arg(page).toLatin1()), inside)
            << page;
    }
    // Page 1's link to page 2 stays a link; the one to page 9 leads nowhere
    // in the piece, and to page 9 in the combined document.
    EXPECT_EQ(ReadPdfFixtureLinks(outFile("Document No 1 - Intro.pdf"), 0),
              (std::vector<int>{1, -1}));
    EXPECT_EQ(ReadPdfFixtureLinks(outFile("All.pdf"), 0), (std::vector<int>{1, 8}));
    EXPECT_TRUE(QdfBytes(outFile("All.pdf")).contains("SECRETIMG-10"));
}

TEST_F(StampSplitRunTest, ATypedDocumentNameWritesOnlyIntoTheChosenFolder) {
    const QString nested = QDir(out.path()).filePath(QStringLiteral("a/b"));
    ASSERT_TRUE(QDir().mkpath(nested));
    wStampSplit& split = openSplit(writeTenPages());
    tick(split, {split.CBGenerateDoc()});
    split.TFDocName()->setText(QStringLiteral("../../evil"));
    // The name was read before the dialog: what it sets off changes nothing.
    split.ChooseDestinationFolder = [&split, nested] {
        split.TFDocName()->setText(QStringLiteral("Other"));
        return nested;
    };
    split.bSave()->click();
    EXPECT_EQ(FilesIn(nested), QStringList{"evil.pdf"});
    EXPECT_TRUE(FilesIn(out.path()).isEmpty());
    EXPECT_TRUE(FilesIn(QDir(out.path()).filePath("a")).isEmpty());
    EXPECT_TRUE(FilesIn(dir.path()).filter(QStringLiteral("evil")).isEmpty());
}

TEST_F(StampSplitRunTest, AnOutputFolderThatIsTheHomeFolderIsRefusedAndNothingDeleted) {
    const QByteArray savedHome = qgetenv("HOME");
    const QString home = QDir(out.path()).filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    qputenv("HOME", QFile::encodeName(home));
    QFile keep(QDir(home).filePath(QStringLiteral("letter.txt")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    wStampSplit& split = openSplit(writeTenPages());
    tick(split, {split.CBGenerateAllFiles(), split.CBGenerateDoc()});
    app.Pref_ExternalLink = true;
    app.Pref_UseOutputDir = true;
    app.Pref_OutputDirPath = home;
    bool asked = false;
    split.ChooseDestinationFolder = [&asked] {
        asked = true;
        return QString();
    };
    split.bSave()->click();
    qputenv("HOME", savedHome);
    EXPECT_FALSE(asked);
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages.front().contains(QStringLiteral("home folder")));
    EXPECT_EQ(FilesIn(home), QStringList{"letter.txt"});
}

TEST_F(StampSplitRunTest, TheLinkGetsTheTickedFilesThisRunWroteInItsOrder) {
    auto link = std::make_unique<RecordingLink>();
    RecordingLink& recorded = *link;
    LinkModule::InstallSteps(std::move(link));
    app.Pref_ExternalLink = true;
    app.Pref_LinkOrder = QStringLiteral("21");
    wStampSplit& split = openSplit(writeTenPages());
    setTitles(split, {"A", "A", "B"});
    tick(split, {split.CBGenerateAllFiles(), split.CBTxt(), split.CBGenerateDoc()});
    split.TFDocName()->setText(QStringLiteral("Bundle.pdf"));
    recorded.ticked = QStringList{"Document No 1 - A.pdf", "Document No 2 - A.pdf",
                                  "Document note - Bundle.pdf.txt", "Bundle.pdf"};
    split.bSave()->click();

    ASSERT_EQ(recorded.offered.size(), 1u);
    // ".pdf" is never doubled; the text list keeps the name as typed.
    EXPECT_EQ(recorded.offered[0], (QStringList{"Document No 1 - A.pdf", "Document No 2 - A.pdf",
                                                "Document No 3 - B.pdf",
                                                "Document note - Bundle.pdf.txt", "Bundle.pdf"}));
    ASSERT_EQ(recorded.calls.size(), 2u);
    EXPECT_EQ(recorded.calls[0].step, QStringLiteral("command"));
    EXPECT_EQ(recorded.calls[1].step, QStringLiteral("ftp"));
    EXPECT_EQ(recorded.calls[0].files,
              (QStringList{outFile("Document No 1 - A.pdf"), outFile("Document No 2 - A.pdf"),
                           outFile("Document note - Bundle.pdf.txt"), outFile("Bundle.pdf")}));
    EXPECT_TRUE(LinkModule::DocToTransfer.isEmpty());
    EXPECT_TRUE(LinkModule::FileToTransfer.isEmpty());
}

// A refusal that holds for every output of the run is told once.
TEST_F(StampSplitRunTest, AFolderThatCannotBeWrittenIsToldOnceAndTheRunEnds) {
    wStampSplit& split = openSplit(writeTenPages());
    tick(split, {split.CBGenerateAllFiles(), split.CBGenerateDoc(), split.CBTxt()});
    ASSERT_TRUE(QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        WithoutPermissionOverride obeyed;
        split.bSave()->click();
    }
    QFile::setPermissions(out.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Not once for each of the three pieces, the text list and the combined
    // document.
    ASSERT_EQ(app.messages.size(), 1) << app.messages.join('\n').toStdString();
    EXPECT_TRUE(app.messages.front().startsWith(QStringLiteral("Unable to save the file")))
        << app.messages.front().toStdString();
    EXPECT_TRUE(app.messages.front().contains(QStringLiteral("cannot be written to")))
        << app.messages.front().toStdString();
    EXPECT_TRUE(FilesIn(out.path()).isEmpty());
    // The progress window closed.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The pieces a Save writes are the pieces the window lists, from its first
// showing on: the numbering box shows the preference "Use Stamp Counter by
// default" before the list is first numbered, an activation does not
// renumber the list behind the user, and a choice the user made in the
// window stays when the folder dialog gives the activation back.
TEST_F(StampSplitRunTest, TheFilesWrittenAreThePiecesListed) {
    const struct {
        const char* name;
        bool preference;
        bool userUnticks; // the user unticks the box before Save
        QStringList listed;
    } cases[] = {
        {"counters by default", true, false, {"278", "279"}},
        {"numbers by default", false, false, {"1", "2"}},
        {"counters by default, unticked by the user", true, true, {"1", "2"}},
    };
    for (const auto& c : cases) {
        app.Pref_UseStampCounter = c.preference;
        wMain& window = open(writePlain(3));
        window.ShowStampAndSplit = [this](wMain& caller, const StampGroups& groups) {
            wStampSplit::HandleStampAnSplitWIndow(app, caller, groups);
        };
        window.StampAndSplitWindow = [](const wMain& caller) -> QWidget* {
            return wStampSplit::MyStampAndSplitWindow(caller);
        };
        typeCounter(window, QStringLiteral("278"));
        stampPage(window, 1);
        // "Index And index" on page 2: it stamps the page and opens the window.
        window.TFNumPage->setText(QStringLiteral("2"));
        window.CCIndex_Action();
        wStampSplit* split = wStampSplit::MyStampAndSplitWindow(window);
        ASSERT_NE(split, nullptr) << c.name;
        EXPECT_EQ(split->CBUseStampCounter()->isChecked(), c.preference) << c.name;
        split->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(split)) << c.name;
        if (c.userUnticks)
            split->CBUseStampCounter()->setChecked(false);
        tick(*split, {split->CBGenerateAllFiles()});
        setTitles(*split, {"A", "B"});
        QStringList listed;
        for (int row = 0; row < split->LBTitle()->topLevelItemCount(); ++row)
            listed << split->LBTitle()->topLevelItem(row)->text(wStampSplit::ColNumber);
        EXPECT_EQ(listed, c.listed) << c.name;
        QTemporaryDir folder;
        // The folder dialog takes the activation and gives it back.
        split->ChooseDestinationFolder = [&] {
            window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            split->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(split));
            return folder.path();
        };
        split->bSave()->click();
        QStringList expected;
        for (int row = 0; row < listed.size(); ++row)
            expected << QStringLiteral("Document No %1 - %2.pdf")
                            .arg(listed[row], QStringList{"A", "B"}[row]);
        EXPECT_EQ(FilesIn(folder.path()), expected) << c.name;
        QStringList after;
        for (int row = 0; row < split->LBTitle()->topLevelItemCount(); ++row)
            after << split->LBTitle()->topLevelItem(row)->text(wStampSplit::ColNumber);
        EXPECT_EQ(after, listed) << c.name;
    }
}

// Into the folder of its document, under the name of its document or of
// another document open in a window: that document stays as it is, the
// combined document takes the next free name, and nothing is asked.
TEST_F(StampSplitRunTest, ASplitNamedAfterItsDocumentOrAnOpenOneKeepsItAndTakesAFreeName) {
    const QString source = writeTenPages();
    const QString other = writePlain(2);
    open(other);
    wStampSplit& split = openSplit(source);
    tick(split, {split.CBNumberPages(), split.CBGenerateDoc()});
    setTitles(split, {"Intro", "Body", "End"});
    split.ChooseDestinationFolder = [this] { return dir.path(); };
    const QByteArray sourceBytes = FileBytes(source);
    const QByteArray otherBytes = FileBytes(other);
    const struct {
        QString name;
        QString written;
    } cases[] = {
        {QStringLiteral("Case"), QStringLiteral("Case (2).pdf")},
        {QFileInfo(other).completeBaseName(), QFileInfo(other).completeBaseName() + " (2).pdf"},
    };
    for (const auto& c : cases) {
        split.TFDocName()->setText(c.name);
        split.bSave()->click();
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
        EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
        EXPECT_EQ(FileBytes(source), sourceBytes) << c.name.toStdString();
        EXPECT_EQ(FileBytes(other), otherBytes) << c.name.toStdString();
        const QString written = dir.filePath(c.written);
        EXPECT_EQ(ReadPdfStructure(written).pages, 10) << c.name.toStdString();
        EXPECT_EQ(ReadPdfFixtureOutline(written).size(), 3u) << c.name.toStdString();
    }
}

// Outputs that would replace files of the chosen folder are named in one
// question: Cancel writes nothing, Replace writes them all in place.
TEST_F(StampSplitRunTest, TheSplitAsksOnceBeforeReplacingFilesAndCancelWritesNothing) {
    wStampSplit& split = openSplit(writeTenPages());
    tick(split, {split.CBGenerateAllFiles(), split.CBGenerateDoc(), split.CBTxt()});
    setTitles(split, {"Intro", "Body", "End"});
    split.TFDocName()->setText(QStringLiteral("All"));
    const QStringList earlier = {"All.pdf", "Document No 1 - Intro.pdf", "Document note - All.txt"};
    const struct {
        const char* name;
        int answer;
        QStringList files;
    } cases[] = {
        {"Cancel", AlertModule::kCancelButton, earlier},
        {"Replace",
         AlertModule::kActionButton,
         {"All.pdf", "Document No 1 - Intro.pdf", "Document No 2 - Body.pdf",
          "Document No 3 - End.pdf", "Document note - All.txt"}},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        for (const QString& name : earlier)
            testsupport::WriteFile(QDir(folder.path()).filePath(name), "earlier " + name.toUtf8());
        split.ChooseDestinationFolder = [&folder] { return folder.path(); };
        alerts.clear();
        alertExplanations.clear();
        alertAnswer = c.answer;
        split.bSave()->click();
        EXPECT_EQ(alerts, QStringList{"These files exist already. Replace them?"}) << c.name;
        const QDir at(folder.path());
        const QStringList asked = {at.filePath("Document No 1 - Intro.pdf"),
                                   at.filePath("Document note - All.txt"), at.filePath("All.pdf")};
        EXPECT_EQ(alertExplanations, QStringList{asked.join('\n')}) << c.name;
        EXPECT_EQ(FilesIn(folder.path()), c.files) << c.name;
        if (c.answer == AlertModule::kCancelButton) {
            for (const QString& name : earlier)
                EXPECT_EQ(FileBytes(at.filePath(name)), "earlier " + name.toUtf8()) << c.name;
        } else {
            EXPECT_EQ(ReadPdfStructure(at.filePath("All.pdf")).pages, 10);
            EXPECT_EQ(ReadPdfStructure(at.filePath("Document No 1 - Intro.pdf")).pages, 2);
            EXPECT_EQ(
                FileBytes(at.filePath("Document note - All.txt")),
                QByteArray("Document No 1 : Intro\rDocument No 2 : Body\rDocument No 3 : End\r"));
        }
    }
}

// The program's own folder chosen in the folder dialog, itself or through a
// link: the question before replacing names none of its files (the
// documents-list template is one), the run is refused with the reason, said
// once for all its outputs, and nothing there changes.
TEST_F(StampSplitRunTest, TheProgramsOwnFolderChosenIsNeitherAskedAboutNorWrittenInto) {
    const QString data = platform::DataFolder();
    ASSERT_FALSE(data.isEmpty());
    RecordingSink installing;
    ASSERT_TRUE(BordereauTemplate::Install(false, installing));
    // Files at the names of two outputs, as an earlier run would have left.
    testsupport::WriteFile(QDir(data).filePath("All.pdf"), "earlier");
    testsupport::WriteFile(QDir(data).filePath("Document note - All.txt"), "earlier");
    const QString link = dir.filePath("Data link");
    ASSERT_TRUE(QFile::link(data, link));
    wStampSplit& split = openSplit(writeTenPages());
    tick(split, {split.CBGenerateAllFiles(), split.CBGenerateDoc(), split.CBTxt(), split.CBRTF()});
    setTitles(split, {"Intro", "Body", "End"});
    split.TFDocName()->setText(QStringLiteral("All"));
    for (const QString& chosen : {data, link}) {
        SCOPED_TRACE(chosen.toStdString());
        const auto before = testsupport::TreeIn(data);
        alerts.clear();
        app.messages.clear();
        split.ChooseDestinationFolder = [&chosen] { return chosen; };
        split.bSave()->click();
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
        // Once, not for each of the three pieces, the text list, the list
        // from the template and the combined document.
        EXPECT_EQ(app.messages.size(), 1) << app.messages.join('\n').toStdString();
        for (const QString& message : app.messages)
            EXPECT_TRUE(
                message.contains(platform::FileRefusalText(platform::FileRefusal::ProgramFile)))
                << message.toStdString();
        EXPECT_TRUE(testsupport::TreeIn(data) == before);
    }
}
