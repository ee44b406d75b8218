// The splitting run without its window, over a document model: page ranges
// kept within the document, no file without pages, names told apart within
// a run, the numbering of the outline and of the documents list, and the
// documents list in its package form.

#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "ProgramFixture.h"
#include "RecordingSink.h"
#include "SpecialNodes.h"
#include "StampInk.h"
#include "TestFiles.h"
#include "WithoutPermissionOverride.h"

#include "common/BordereauTemplate.h"
#include "common/Strings.h"
#include "document/DocumentModel.h"
#include "platform/Folders.h"
#include "platform/RegularFile.h"
#include "tools/StampSplitRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace fixtures;
using StampSplitRun::Choices;
using StampSplitRun::Row;

namespace {

using testsupport::WriteFile;

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

class StampSplitRunEdgesTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // Page-number labels at a size a user would choose: the preference's
        // own default, 0, would draw an empty label.
        app.Pref_NumberPageFont = QStringLiteral("DejaVu Sans");
        app.Pref_NumberPageFontSize = 12;
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(out.isValid());
        app.Pref_PiecePrefix = 0;
        const QString path = dir.filePath(QStringLiteral("Four.pdf"));
        ASSERT_TRUE(WritePdfFixture(path, PdfFixtureOfPages(4, 300, 400)));
        DocumentOpenResult opened = DocumentModel::open(path, QString());
        ASSERT_TRUE(opened.ok) << opened.message.toStdString();
        doc = std::move(opened.model);
    }

    StampSplitRun::Result run(const Choices& choices) {
        return StampSplitRun::SplitDoc(app, *doc, choices, out.path(), platform::DataFolder());
    }
    QString outFile(const QString& name) const { return QDir(out.path()).filePath(name); }

    QTemporaryDir dir;
    QTemporaryDir out;
    std::unique_ptr<DocumentModel> doc;
};

} // namespace

TEST_F(StampSplitRunEdgesTest, PageRangesStayWithinTheDocumentAndAnEmptyRangeGivesNoFile) {
    Choices choices;
    choices.rows = {{"1", "0", "99", "All"},
                    {"2", "5", "3", "Back"},
                    {"3", "9", "12", "Last"},
                    {"4", "x", "2", "Start"}};
    choices.generateAllFiles = true;
    choices.generateDoc = true;
    choices.numberPages = true;
    choices.lists.txt = true;
    choices.firstNumber = QStringLiteral("0");
    choices.docName = QStringLiteral("Set");
    const StampSplitRun::Result result = run(choices);

    const struct {
        const char* file;
        int pages; // 0: no file
    } pieces[] = {{"Document No 1 - All.pdf", 4},
                  {"Document No 2 - Back.pdf", 0},
                  {"Document No 3 - Last.pdf", 1},
                  {"Document No 4 - Start.pdf", 2}};
    for (const auto& piece : pieces) {
        const QString path = outFile(piece.file);
        EXPECT_EQ(QFile::exists(path), piece.pages > 0) << piece.file;
        if (piece.pages > 0) {
            EXPECT_EQ(ReadPdfStructure(path).pages, piece.pages) << piece.file;
        }
    }
    ASSERT_EQ(app.messages.size(), 1) << app.messages.join('\n').toStdString();
    EXPECT_TRUE(app.messages.front().startsWith(Strings::kSaveError()));
    EXPECT_EQ(result.failures, 1);
    // Page numbers only on pages that exist, one per piece the page is in:
    // pages 1 and 2 are in "All" and in "Start".
    const size_t numbers[] = {2, 2, 1, 1};
    ASSERT_EQ(doc->pageCount(), 4);
    for (int page = 0; page < doc->pageCount(); ++page)
        EXPECT_EQ(doc->stamps(page)->ThePictures.size(), numbers[page]) << page;
    // In the order of the pieces: "All" (4 pages), then "Start" (2 pages).
    const auto& first = doc->stamps(0)->ThePictures;
    EXPECT_TRUE(first[0]->TheText.endsWith(QStringLiteral(" - page 1/ 4  ")));
    EXPECT_TRUE(first[1]->TheText.endsWith(QStringLiteral(" - page 1/ 2  ")));
    for (const auto& label : first) {
        EXPECT_GE(label->TheRect.height(), app.Pref_NumberPageFontSize);
        EXPECT_GT(StampInk(*label), 1000);
    }
    EXPECT_TRUE(result.pageNumbersAdded);

    // The outline counts from the first number as typed, the list from 1 at
    // least; entries point at pages within the document.
    EXPECT_EQ(ReadPdfFixtureOutline(outFile("Set.pdf")),
              (std::vector<PdfFixtureOutlineRead>{{"Document No 0 : All", 0, 0},
                                                  {"Document No 1 : Back", 3, 0},
                                                  {"Document No 2 : Last", 3, 0},
                                                  {"Document No 3 : Start", 0, 0}}));
    EXPECT_EQ(ReadPdfStructure(outFile("Set.pdf")).pages, 4);
    EXPECT_EQ(FileBytes(outFile("Document note - Set.txt")),
              QByteArray("Document No 1 : All\rDocument No 2 : Back\rDocument No 3 : "
                         "Last\rDocument No 4 : Start\r"));
    EXPECT_EQ(result.written.size(), 5);
}

TEST_F(StampSplitRunEdgesTest, EqualNamesInOneRunAreToldApartAndCountersAreListedAsShown) {
    Choices choices;
    choices.rows = {{"A-4", "1", "2", "Same"}, {"A-4", "3", "4", "Same.pdf"}};
    choices.useStampCounter = true;
    choices.generateAllFiles = true;
    choices.lists.txt = true;
    choices.docName = QStringLiteral("Case");
    EXPECT_EQ(StampSplitRun::OutputNames(app, choices),
              (QStringList{"Document No A-4 - Same.pdf", "Document No A-4 - Same (2).pdf",
                           "Document note - Case.txt"}));
    const StampSplitRun::Result result = run(choices);
    EXPECT_EQ(result.written, (QStringList{outFile("Document No A-4 - Same.pdf"),
                                           outFile("Document No A-4 - Same (2).pdf"),
                                           outFile("Document note - Case.txt")}));
    EXPECT_EQ(ReadPdfStructure(outFile("Document No A-4 - Same (2).pdf")).pages, 2);
    EXPECT_EQ(FileBytes(outFile("Document note - Case.txt")),
              QByteArray("Document No A-4 : Same\rDocument No A-4 : Same\r"));
    EXPECT_TRUE(app.messages.isEmpty());
}

// A file that comes at the name of a later output while the run goes (the
// name was free when it began) is never replaced: that output fails.
TEST_F(StampSplitRunEdgesTest, AFileThatCameAtAnOutputsNameSinceTheRunBeganStays) {
    Choices choices;
    choices.rows = {{"1", "1", "2", "A"}, {"2", "3", "4", "B"}};
    choices.generateAllFiles = true;
    choices.lists.txt = true;
    choices.docName = QStringLiteral("Case");
    const QStringList came = {outFile("Document No 2 - B.pdf"),
                              outFile("Document note - Case.txt")};
    bool first = true;
    const StampSplitRun::Result result =
        StampSplitRun::SplitDoc(app, *doc, choices, out.path(), platform::DataFolder(), [&] {
            if (std::exchange(first, false)) {
                for (const QString& path : came)
                    WriteFile(path, "newer");
            }
        });
    EXPECT_EQ(result.written, QStringList{outFile("Document No 1 - A.pdf")});
    // The piece and the text list: each an output the run could not write.
    EXPECT_EQ(result.failures, 2);
    for (const QString& path : came)
        EXPECT_EQ(FileBytes(path), "newer") << path.toStdString();
    EXPECT_EQ(app.messages.size(), 2) << app.messages.join('\n').toStdString();
}

// The folder gone while the run writes into it (a disk taken out): every
// later output is told and counted as a failure of the run.
TEST_F(StampSplitRunEdgesTest, EveryOutputAfterItsFolderWentIsToldAndCounted) {
    Choices choices;
    choices.rows = {{"1", "1", "2", "A"}, {"2", "3", "4", "B"}};
    choices.generateAllFiles = true;
    choices.generateDoc = true;
    choices.docName = QStringLiteral("Case");
    bool first = true;
    const StampSplitRun::Result result =
        StampSplitRun::SplitDoc(app, *doc, choices, out.path(), platform::DataFolder(), [&] {
            if (std::exchange(first, false))
                QDir(out.path()).removeRecursively();
        });
    EXPECT_EQ(result.written, QStringList{outFile("Document No 1 - A.pdf")});
    EXPECT_EQ(result.failures, 2);
    EXPECT_EQ(app.messages, (QStringList{Strings::kSaveError() + "\nDocument No 2 - B.pdf",
                                         Strings::kSaveError() + "\nCase.pdf"}));
}

TEST_F(StampSplitRunEdgesTest, AnEmptyListGivesTheWholeDocumentAndAnEmptyTextList) {
    Choices choices;
    choices.generateDoc = true;
    choices.lists.txt = true;
    choices.numberedName = StampSplitRun::NumberedName(dir.filePath(QStringLiteral("Four.pdf")));
    const StampSplitRun::Result result = run(choices);
    ASSERT_EQ(result.written.size(), 2);
    // Without a document name, the combined document takes the numbered
    // copy's name.
    const QString combined = result.written.back();
    EXPECT_TRUE(QFileInfo(combined).fileName().startsWith(QStringLiteral("Four-")));
    EXPECT_TRUE(combined.endsWith(QStringLiteral("Numbered.pdf")));
    EXPECT_EQ(ReadPdfStructure(combined).pages, 4);
    EXPECT_TRUE(ReadPdfFixtureOutline(combined).empty());
    EXPECT_TRUE(FileBytes(outFile("Document note - .txt")).isEmpty());
    EXPECT_TRUE(QFile::exists(outFile("Document note - .txt")));
}

TEST_F(StampSplitRunEdgesTest, TheListInPackageFormIsFilledAndKeepsItsAttachmentsOrIsRefused) {
    const QString package = QDir(platform::DataFolder()).filePath("Documents List.rtfd");
    QByteArray picture;
    for (int i = 0; i < 2048; ++i)
        picture.append(static_cast<char>((i * 13) & 0xFF));
    Choices choices;
    choices.rows = {{"1", "1", "2", "Intro"}, {"2", "3", "4", "End"}};
    choices.lists = {true, true, true};
    choices.header.affaire = QStringLiteral("Dupont");
    choices.docName = QStringLiteral("Case");
    const QString written = outFile("Documents List.rtfd");

    // A package with its text and a picture.
    WriteFile(QDir(package).filePath("TXT.rtf"),
              "{\\rtf1\\ansi {\\NeXTGraphic pic.png \\width20 \\height20}_NomDossier\\par "
              "_ListePieces}");
    WriteFile(QDir(package).filePath("pic.png"), picture);
    run(choices);
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    const QByteArray text = FileBytes(QDir(written).filePath("TXT.rtf"));
    EXPECT_TRUE(text.contains("Dupont\\par Document No 1 : Intro\\par Document No 2 : End\\par"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("{\\NeXTGraphic pic.png \\width20 \\height20}"));
    EXPECT_EQ(FileBytes(QDir(written).filePath("pic.png")), picture);
    EXPECT_EQ(Entries(written), (QStringList{"TXT.rtf", "pic.png"}));

    // Without its text the package cannot be read: told, the text list
    // written all the same, no package.
    QDir(written).removeRecursively();
    QFile::remove(outFile("Document note - Case.txt"));
    QFile::remove(QDir(package).filePath("TXT.rtf"));
    run(choices);
    EXPECT_EQ(app.messages, QStringList{"Error accessing rtfd file."});
    EXPECT_FALSE(QFileInfo::exists(written));
    EXPECT_TRUE(QFile::exists(outFile("Document note - Case.txt")));

    // A destination that cannot be written: told once for the run, and no
    // half package.
    app.messages.clear();
    WriteFile(QDir(package).filePath("TXT.rtf"), "{\\rtf1 _ListePieces}");
    QTemporaryDir locked;
    ASSERT_TRUE(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner));
    {
        WithoutPermissionOverride obeyed;
        StampSplitRun::SplitDoc(app, *doc, choices, locked.path(), platform::DataFolder());
    }
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(app.messages.size(), 1) << app.messages.join('\n').toStdString();
    EXPECT_TRUE(Entries(locked.path()).isEmpty());
}

TEST_F(StampSplitRunEdgesTest, APieceHoldsNoPictureThatOnlyOtherPagesDrawThoughEveryPageNamesIt) {
    // Every page's own dictionary names the pictures of pages 3 and 4.
    PdfFixture fixture = PdfFixtureOfPages(4, 300, 400);
    fixture.everyPictureOnEveryPage = true;
    fixture.pages[2].imageMarker = "PRIVATE-3";
    fixture.pages[3].imageMarker = "PRIVATE-4";
    const QString path = dir.filePath(QStringLiteral("Named.pdf"));
    ASSERT_TRUE(WritePdfFixture(path, fixture));
    ASSERT_EQ(PdfPageXObjectNames(path, 0).size(), 2u);
    DocumentOpenResult opened = DocumentModel::open(path, QString());
    ASSERT_TRUE(opened.ok);
    Choices choices;
    choices.rows = {{"1", "1", "2", "Open"}, {"2", "3", "4", "Private"}};
    choices.generateAllFiles = true;
    StampSplitRun::SplitDoc(app, *opened.model, choices, out.path(), platform::DataFolder());
    EXPECT_TRUE(PdfPageXObjectNames(outFile("Document No 1 - Open.pdf"), 0).empty());
    EXPECT_EQ(PdfPageXObjectNames(outFile("Document No 2 - Private.pdf"), 0),
              (std::vector<QString>{"/Im2"}));
    EXPECT_EQ(ReadPdfStructure(outFile("Document No 1 - Open.pdf")).images, 0);
    EXPECT_EQ(ReadPdfStructure(outFile("Document No 2 - Private.pdf")).images, 2);
}

// Split into its own folder under its own name, the document stays as it
// is: the combined document takes the next free name.
TEST_F(StampSplitRunEdgesTest, ASplitUnderItsDocumentsNameInItsFolderKeepsTheDocument) {
    const QString source = dir.filePath(QStringLiteral("Four.pdf"));
    const QByteArray before = FileBytes(source);
    Choices choices;
    choices.rows = {{"1", "1", "2", "Intro"}, {"2", "3", "4", "End"}};
    choices.generateDoc = true;
    choices.numberPages = true;
    choices.docName = QStringLiteral("Four");
    const StampSplitRun::Result result =
        StampSplitRun::SplitDoc(app, *doc, choices, dir.path(), platform::DataFolder());
    EXPECT_EQ(result.failures, 0);
    EXPECT_EQ(result.written, QStringList{dir.filePath(QStringLiteral("Four (2).pdf"))});
    EXPECT_EQ(FileBytes(source), before);
    EXPECT_EQ(ReadPdfStructure(dir.filePath(QStringLiteral("Four (2).pdf"))).pages, 4);
    EXPECT_EQ(ReadPdfFixtureOutline(dir.filePath(QStringLiteral("Four (2).pdf"))).size(), 2u);
}

// The list in package form goes only where its name is free or holds the
// earlier list: anything else there is left as it was, told, and counted as
// a failure of the run, the other outputs written all the same.
TEST_F(StampSplitRunEdgesTest, AListPackageRefusedAtItsNameIsAFailureOfTheRun) {
    const QString package = QDir(platform::DataFolder()).filePath("Documents List.rtfd");
    WriteFile(QDir(package).filePath("TXT.rtf"), "{\\rtf1 _ListePieces}");
    Choices choices;
    choices.rows = {{"1", "1", "4", "All"}};
    choices.lists = {true, true, false};
    choices.docName = QStringLiteral("Case");
    const QString written = outFile("Documents List.rtfd");
    ASSERT_TRUE(MakeNode(NodeKind::Pipe, written));
    const StampSplitRun::Result result = run(choices);
    EXPECT_EQ(result.failures, 1);
    EXPECT_EQ(result.written, QStringList{outFile("Document note - Case.txt")});
    EXPECT_EQ(NodeAt(written), QStringLiteral("pipe"));
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages.front().startsWith(Strings::kSaveError()))
        << app.messages.front().toStdString();
    EXPECT_EQ(testsupport::EntriesIn(out.path()),
              (QStringList{"Document note - Case.txt", "Documents List.rtfd"}));
}

// Every output of a split aimed at the program's own folder, whatever path
// leads there, fails with the reason and counts as a failure of the run:
// nothing there changes, the documents-list template (plain or package)
// first of all.
TEST_F(StampSplitRunEdgesTest, NoOutputIsWrittenIntoTheProgramsOwnFolder) {
    const QString data = platform::DataFolder();
    ASSERT_FALSE(data.isEmpty());
    RecordingSink installing;
    ASSERT_TRUE(BordereauTemplate::Install(false, installing));
    ASSERT_TRUE(QDir(data).mkdir(QStringLiteral("Inner")));
    ASSERT_TRUE(QFile::link(data, dir.filePath(QStringLiteral("Data link"))));
    ASSERT_TRUE(QFile::link(QDir(data).filePath(QStringLiteral("Inner")),
                            dir.filePath(QStringLiteral("Inner link"))));
    const struct {
        const char* name;
        QString folder;
        bool package; // the template in package form
    } cases[] = {
        {"the data folder", data, false},
        {"a link to it", dir.filePath(QStringLiteral("Data link")), false},
        {"the parent of a link into it", dir.filePath(QStringLiteral("Inner link/..")), true},
        {"a folder inside it", QDir(data).filePath(QStringLiteral("Inner")), true},
    };
    Choices choices;
    choices.rows = {{"1", "1", "2", "A"}, {"2", "3", "4", "B"}};
    choices.generateAllFiles = true;
    choices.generateDoc = true;
    choices.lists = {true, true, true};
    choices.header.affaire = QStringLiteral("Dupont");
    choices.docName = QStringLiteral("Case");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.package)
            WriteFile(QDir(data).filePath(QStringLiteral("Documents List.rtfd/TXT.rtf")),
                      "{\\rtf1 _NomDossier _ListePieces}");
        const auto before = testsupport::TreeIn(data);
        app.messages.clear();
        const StampSplitRun::Result result =
            StampSplitRun::SplitDoc(app, *doc, choices, c.folder, data);
        EXPECT_TRUE(result.written.isEmpty()) << result.written.join('\n').toStdString();
        // Two pieces, the text list, the list from the template, the combined
        // document, refused with one message for them all.
        EXPECT_EQ(result.failures, 5);
        EXPECT_EQ(app.messages.size(), 1) << app.messages.join('\n').toStdString();
        for (const QString& message : app.messages)
            EXPECT_TRUE(
                message.contains(platform::FileRefusalText(platform::FileRefusal::ProgramFile)))
                << message.toStdString();
        EXPECT_TRUE(testsupport::TreeIn(data) == before);
    }
}
