// The document list's batch runs over real working windows: adding
// documents, the merge-and-index run with its merged document, outline and
// documents list, merging that leaves the windows alone, save-all with its
// names, failures and close check.

#include "../docwindow/DocWindowTestSupport.h"
#include "PdfOutlineFixtures.h"

#include "common/Strings.h"
#include "doclist/DocLB.h"
#include "doclist/IndexChoices.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

QJsonArray QpdfOutlines(const QString& path) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--json", "--json-key=outlines", path});
    qpdf.waitForFinished(60000);
    return QJsonDocument::fromJson(qpdf.readAllStandardOutput()).object()["outlines"].toArray();
}

QString QpdfCheck(const QString& path) {
    QProcess qpdf;
    qpdf.start("qpdf", {"--check", path});
    qpdf.waitForFinished(60000);
    return qpdf.exitCode() == 0 ? QString() : QString::fromUtf8(qpdf.readAllStandardOutput());
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BatchRunTest : public dwtest::DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        list = new wTheDocList;
        list->AskSaveAll = [this] { return saveAllAnswer; };
        ASSERT_TRUE(out.isValid());
    }
    void TearDown() override {
        list->AskSaveAll = [] { return std::optional<QString>(); };
        list->RemoveAllDoc();
        delete list.data();
        DocWindowTest::TearDown();
    }

    // A (2 pages, the second turned), B (3 pages, a link from its first page
    // to its third, a filled field), C (a media box from 0,100).
    void ListABC() {
        fixtures::PdfFixture a = fixtures::PdfFixtureOfPages(2, 595, 842);
        a.pages[1].rotate = 90;
        ASSERT_TRUE(fixtures::WritePdfFixture(dir.filePath("A.pdf"), a));
        ASSERT_TRUE(fixtures::WritePdfFixture(dir.filePath("B.pdf"),
                                              fixtures::PdfFixtureOfPages(3, 612, 792)));
        ASSERT_TRUE(fixtures::AddPdfFixtureLink(dir.filePath("B.pdf"), 0, 2));
        ASSERT_TRUE(fixtures::AddPdfFixtureTextField(dir.filePath("B.pdf"), 1, "Name", "x"));
        fixtures::PdfFixture c = fixtures::PdfFixtureOfPages(1, 400, 500);
        c.pages[0].origin = QPointF(0, 100);
        ASSERT_TRUE(fixtures::WritePdfFixture(dir.filePath("C.pdf"), c));
        list->AddFiles({dir.filePath("A.pdf"), dir.filePath("B.pdf"), dir.filePath("C.pdf")});
        ASSERT_EQ(list->DocLB()->rowCount(), 3);
    }

    IndexChoices Choices() const {
        IndexChoices choices;
        choices.rows = {{"12", "", "", "A"}, {"13", "", "", "B"}, {"14", "", "", "C"}};
        choices.generateDoc = true;
        choices.txt = true;
        choices.docName = "Case 12";
        return choices;
    }

    QPointer<wTheDocList> list;
    QTemporaryDir out;
    std::optional<QString> saveAllAnswer = QString("_");
};

} // namespace

TEST_F(BatchRunTest, IndexRunWritesTheMergedDocumentWithItsOutlineLinksFieldsAndList) {
    ListABC();
    const QString titleBefore = list->WorkingWindowOfRow(0)->windowTitle();
    list->IndexDoc(out.path(), "Case 12.pdf", Choices());

    const QString merged = QDir(out.path()).filePath("Case 12.pdf");
    ASSERT_TRUE(QFileInfo::exists(merged));
    EXPECT_EQ(QpdfCheck(merged), QString());
    auto opened = platform::PdfDocument::open(merged);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.document->pageCount(), 6);
    const QJsonArray outline = QpdfOutlines(merged);
    ASSERT_EQ(outline.size(), 3);
    const struct {
        const char* title;
        int page;
        double top;
    } expected[] = {{"Document No 12 : A", 1, 832},
                    {"Document No 13 : B", 3, 782},
                    {"Document No 14 : C", 6, 590}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject entry = outline[i].toObject();
        EXPECT_EQ(entry["title"].toString(), expected[i].title);
        EXPECT_EQ(entry["destpageposfrom1"].toInt(), expected[i].page);
        EXPECT_DOUBLE_EQ(entry["dest"].toArray()[3].toDouble(), expected[i].top);
    }
    EXPECT_EQ(fixtures::ReadPdfFixtureLinks(merged, 2), (std::vector<int>{4}));
    EXPECT_EQ(fixtures::ReadPdfFixtureFields(merged), (std::vector<QString>{"Name=x"}));

    EXPECT_EQ(ReadAll(QDir(out.path()).filePath("Document note - Case 12.txt")),
              QByteArray("Document No 12 : A\rDocument No 13 : B\rDocument No 14 : C\r"));
    // Every row stamped; the working windows keep their names and stay
    // unsaved: the merge wrote only the merged document.
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(list->DocLB()->StatusOf(row), ::DocLB::Stamped);
        EXPECT_TRUE(list->WorkingWindowOfRow(row)->DocIsModified());
    }
    EXPECT_EQ(list->WorkingWindowOfRow(0)->windowTitle(), titleBefore);
    EXPECT_EQ(list->WorkingWindowOfRow(0)->TheSourceFile(),
              QFileInfo(dir.filePath("A.pdf")).canonicalFilePath());
    EXPECT_TRUE(list->UpdateTheCounter);
}

TEST_F(BatchRunTest, ARowWhoseFileIsGoneIsSkippedButStillListed) {
    ListABC();
    ASSERT_TRUE(QFile::remove(dir.filePath("B.pdf")));
    list->IndexDoc(out.path(), "Case 12.pdf", Choices());

    const QString merged = QDir(out.path()).filePath("Case 12.pdf");
    auto opened = platform::PdfDocument::open(merged);
    ASSERT_TRUE(opened.ok());
    EXPECT_EQ(opened.document->pageCount(), 3);
    const QJsonArray outline = QpdfOutlines(merged);
    ASSERT_EQ(outline.size(), 2);
    EXPECT_EQ(outline[0].toObject()["destpageposfrom1"].toInt(), 1);
    EXPECT_EQ(outline[1].toObject()["title"].toString(), "Document No 14 : C");
    EXPECT_EQ(outline[1].toObject()["destpageposfrom1"].toInt(), 3);
    EXPECT_EQ(ReadAll(QDir(out.path()).filePath("Document note - Case 12.txt")).count('\r'), 3);
    EXPECT_EQ(list->DocLB()->StatusOf(1), ::DocLB::Failed);
}

TEST_F(BatchRunTest, PiecesAreNamedByTheirExhibitsAndNeverReplaceEachOther) {
    ListABC();
    const QString counter = list->DocLB()->item(0, ::DocLB::Counter)->text();
    IndexChoices choices = Choices();
    choices.generateDoc = false;
    choices.txt = false;
    choices.generateAllFiles = true;
    choices.numberPages = true;
    choices.rows[1].title = "A/../"; // cleaned to the same name as the first
    choices.rows[0].title = "A";
    choices.rows[1].number = "12";
    list->IndexDoc(out.path(), "Case.pdf", choices);
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath("Document No 12 - A.pdf")));
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath("Document No 12 - A (2).pdf")));
    EXPECT_TRUE(QFileInfo::exists(QDir(out.path()).filePath("Document No 14 - C.pdf")));
    EXPECT_EQ(list->DocLB()->item(1, ::DocLB::Title)->text(), "Document No 12 - A (2).pdf");
    EXPECT_EQ(list->DocLB()->StatusOf(1), ::DocLB::Saved);
    // Every page carries its page-number label: the Counter cell's exhibit
    // name and the title without ".pdf".
    const PicturesToDraw& first = *list->WorkingWindowOfRow(0)->doc().stamps(0);
    ASSERT_FALSE(first.ThePictures.empty());
    EXPECT_EQ(first.ThePictures.back()->TheText, "Document No " + counter + " - A - page 1/ 2  ");
}

TEST_F(BatchRunTest, MergeWithoutPagesWritesNothingAndSaysSo) {
    ListABC();
    for (const char* name : {"A.pdf", "B.pdf", "C.pdf"})
        ASSERT_TRUE(QFile::remove(dir.filePath(name)));
    list->ChooseMergeFile = [this] {
        return std::optional<std::pair<QString, int>>({QDir(out.path()).filePath("m.pdf"), -1});
    };
    list->CCFusion_Action();
    EXPECT_FALSE(QFileInfo::exists(QDir(out.path()).filePath("m.pdf")));
    ASSERT_FALSE(app.messages.isEmpty());
    EXPECT_TRUE(app.messages.last().startsWith(Strings::kSaveError()));
}

TEST_F(BatchRunTest, AddingRefusesWhatIsNotAPdfAndGoesOnWithTheRest) {
    ASSERT_TRUE(fixtures::WriteNotPdf(dir.filePath("fake.pdf")));
    const QString good = writePlain(2);
    list->AddFiles({dir.filePath("fake.pdf"), good, dir.filePath("notes.txt")});
    ASSERT_EQ(list->DocLB()->rowCount(), 1);
    EXPECT_EQ(list->DocLB()->item(0, ::DocLB::NbPages)->text(), "2");
    EXPECT_EQ(list->DocLB()->item(0, ::DocLB::Width)->text(), "300");
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages.front().contains("fake.pdf")) << app.messages.front().toStdString();
    // Keys are issued once: -1 went to the only window that was made.
    EXPECT_EQ(list->DocLB()->WindowIndex(0), -1);
    EXPECT_EQ(list->LabelNbDoc()->text(), "1 Document");
}

TEST_F(BatchRunTest, SaveAllNamesTwiceListedFilesApartAndCancelKeepsTheList) {
    const QString report = dir.filePath("Report.pdf");
    ASSERT_TRUE(QFile::copy(writePlain(1), report));
    list->AddFiles({report, report});
    list->BStampAction();
    ASSERT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Stamped);
    ASSERT_EQ(list->DocLB()->StatusOf(1), ::DocLB::Stamped);
    // Closing with unsaved rows asks; Cancel keeps the window and its rows.
    saveAllAnswer.reset();
    EXPECT_TRUE(list->Event_CancelClose());
    EXPECT_EQ(list->DocLB()->rowCount(), 2);

    saveAllAnswer = QString("_");
    EXPECT_EQ(list->RunSaveAll(), 1);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Report_.pdf")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Report_ (2).pdf")));
    EXPECT_EQ(list->DocLB()->item(1, ::DocLB::Title)->text(), "Report_ (2).pdf");
    EXPECT_EQ(list->DocLB()->StatusOf(1), ::DocLB::Saved);
    EXPECT_FALSE(list->Event_CancelClose());
}

TEST_F(BatchRunTest, AFailedSaveKeepsItsRowUnsavedWithOneMessageAndVetoesTheClose) {
    QDir(dir.path()).mkdir("gone");
    const QString file = dir.filePath("gone/Report.pdf");
    ASSERT_TRUE(QFile::copy(writePlain(1), file));
    list->AddFiles({file});
    list->BStampAction();
    // The folder goes: nothing can be written beside the document any more.
    ASSERT_TRUE(QDir(dir.filePath("gone")).removeRecursively());
    const qsizetype before = app.messages.size();
    EXPECT_EQ(list->RunSaveAll(), 1);
    EXPECT_EQ(app.messages.size(), before + 1);
    EXPECT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Stamped);
    EXPECT_EQ(list->DocLB()->item(0, ::DocLB::Title)->text(), "Report.pdf");
    EXPECT_TRUE(list->Event_CancelClose());
}
