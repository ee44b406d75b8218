// The document list's batch runs over real working windows: adding
// documents, the merge-and-index run with its merged document, outline and
// documents list (text, RTF and package forms), merging that leaves the
// windows alone and writes through its own save panel's filter, save-all with
// its names, failures and close check, and a shown working window's entry in
// the Window menu.

#include "../docwindow/DocWindowTestSupport.h"
#include "../platform/PdfRawFixtures.h"
#include "PdfOutlineFixtures.h"
#include "QpdfCheck.h"
#include "RecordingHost.h"
#include "ScopedEnv.h"
#include "StampInk.h"
#include "TestFiles.h"

#include "common/BordereauTemplate.h"
#include "common/RtfTemplate.h"
#include "common/SafeFileName.h"
#include "common/Strings.h"
#include "common/UT.h"
#include "controls/CC1Button.h"
#include "doclist/DocLB.h"
#include "doclist/IndexChoices.h"
#include "doclist/RunGuard.h"
#include "doclist/wIndex.h"
#include "doclist/wSaveAll.h"
#include "doclist/wTheDocList.h"
#include "document/DocumentModel.h"
#include "platform/Folders.h"
#include "platform/RegularFile.h"
#include "platform/WriteTarget.h"
#include "platform/pdf/PdfFilter.h"
#include "tools/StampSplitRun.h"
#include "windowkit/GestionMenuFenetre.h"
#include "windowkit/MenuBar1.h"
#include "windowkit/NSPAnelModule.h"
#include "windowkit/WindowMenuItem.h"

#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUrl>

#include <functional>

#include <gtest/gtest.h>

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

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

// A page of a written PDF as shown, or a null picture.
QImage RenderPage(const QString& path, int index, const QString& password = {}) {
    const platform::PdfOpenResult opened = platform::PdfDocument::open(path, password);
    if (!opened.ok() || index >= opened.document->pageCount())
        return QImage();
    return opened.document->page(index)->render(1.0);
}

bool AllGray(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return false;
        }
    }
    return true;
}

// How many entries of the Window menu stand for `window`.
int WindowMenuEntriesFor(const QWidget* window) {
    int count = 0;
    for (QAction* action : MenuBar1::instance()->Menu(QStringLiteral("WindowMenu"))->actions()) {
        const auto* entry = qobject_cast<WindowMenuItem*>(action);
        count += entry && entry->IsWindow(window) ? 1 : 0;
    }
    return count;
}

// Every byte value, the NUL and the line ends included: what a picture holds
// and no text conversion would keep.
QByteArray BinaryBytes() {
    QByteArray bytes;
    for (int value = 0; value < 256; ++value)
        bytes.append(static_cast<char>(value));
    return bytes.repeated(8);
}

class BatchRunTest : public dwtest::DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        // Page-number labels at a size a user would choose (a fresh data
        // folder's database gives 12): the preference's own default, 0,
        // would draw an empty label.
        app.Pref_NumberPageFont = QStringLiteral("DejaVu Sans");
        app.Pref_NumberPageFontSize = 12;
        list = new wTheDocList(app, app);
        list->AskSaveAll = [this] { return saveAllAnswer; };
        AnswerPanel({0, {}, kSaveFilterNone});
        ASSERT_TRUE(out.isValid());
    }
    void TearDown() override {
        NSPAnelModule::SetPanelHook({});
        if (list) { // a test may have deleted it
            list->AskSaveAll = [] { return std::optional<QString>(); };
            list->RemoveAllDoc();
            delete list.data();
        }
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

    // Answers every save panel with `answer`, recording the folder and name
    // that each one proposed.
    void AnswerPanel(const NSPAnelModule::PanelAnswer& answer) {
        NSPAnelModule::SetPanelHook([this, answer](const QString& folder, const QString& name,
                                                   const std::vector<DocumentSaveFilterChoice>&) {
            panels << folder + "|" + name;
            return answer;
        });
    }

    // The documents-list template in package form in the data folder: its
    // text (unless `withText` is false) and a picture beside it.
    QString WriteTemplatePackage(bool withText) {
        const QString package = QDir(platform::DataFolder()).filePath("Documents List.rtfd");
        if (withText) {
            WriteFile(QDir(package).filePath("TXT.rtf"),
                      "{\\rtf1\\ansi Matter:\\tab {\\b _NomDossier}\\par"
                      "{\\NeXTGraphic seal.png \\width400 \\height400}\\par "
                      "_ListePieces}");
        }
        WriteFile(QDir(package).filePath("seal.png"), BinaryBytes());
        return package;
    }

    QPointer<wTheDocList> list;
    QTemporaryDir out;
    QStringList panels;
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
    // The run log names every page the merge takes, where it goes.
    QStringList inserted;
    for (const QString& line : app.AppCommandLineResult.Text().split("\r\n")) {
        if (line.contains(" -Insert page "))
            inserted << line;
    }
    EXPECT_EQ(inserted, (QStringList{"Corvelle : Merge - Doc n°1 -Insert page 1",
                                     "Corvelle : Merge - Doc n°1 -Insert page 2",
                                     "Corvelle : Merge - Doc n°2 -Insert page 3",
                                     "Corvelle : Merge - Doc n°2 -Insert page 4",
                                     "Corvelle : Merge - Doc n°2 -Insert page 5",
                                     "Corvelle : Merge - Doc n°3 -Insert page 6"}));

    EXPECT_EQ(ReadFile(QDir(out.path()).filePath("Document note - Case 12.txt")),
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
    EXPECT_EQ(ReadFile(QDir(out.path()).filePath("Document note - Case 12.txt")).count('\r'), 3);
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
    // The label is drawn at the preferences' size: as high as its text, with
    // its letters in ink.
    const CustomPic& label = *first.ThePictures.back();
    EXPECT_GE(label.TheRect.height(), app.Pref_NumberPageFontSize);
    EXPECT_GT(StampInk(label), 1000);
}

// Other programs read the run log: each merged document is named when it is
// taken, then each page where it goes.
TEST_F(BatchRunTest, TheMergeNamesEachDocumentInTheRunLog) {
    ListABC();
    AnswerPanel({1, QDir(out.path()).filePath("m.pdf"), kSaveFilterNone});
    list->CCFusion_Action();
    ASSERT_TRUE(QFileInfo::exists(QDir(out.path()).filePath("m.pdf")));
    QStringList merge;
    for (const QString& line : app.AppCommandLineResult.Text().split("\r\n")) {
        if (line.startsWith("Corvelle : Merge") && !line.contains("-Insert page"))
            merge << line;
    }
    const QString path =
        QDir::toNativeSeparators(QFileInfo(dir.filePath("B.pdf")).absoluteFilePath());
    EXPECT_EQ(
        merge.mid(0, 5),
        (QStringList{
            "Corvelle : Merge for 3 Documents", "Corvelle : Merge - Doc n°1 Saving A.pdf",
            "Corvelle : Merge - Doc n°1 Saved : A.pdf",
            "Corvelle : Merge - Doc n°1 Creating PDFDOC A.pdf",
            "Corvelle : Merge -path : " +
                QDir::toNativeSeparators(QFileInfo(dir.filePath("A.pdf")).absoluteFilePath())}));
    EXPECT_EQ(merge.mid(5, 4), (QStringList{"Corvelle : Merge - Doc n°2 Saving B.pdf",
                                            "Corvelle : Merge - Doc n°2 Saved : B.pdf",
                                            "Corvelle : Merge - Doc n°2 Creating PDFDOC B.pdf",
                                            "Corvelle : Merge -path : " + path}));
    EXPECT_TRUE(merge.contains("Corvelle : Merge - Doc n°3 Saved : C.pdf"));
    EXPECT_EQ(merge.last(), "Corvelle : Merge - Saving final doc");
}

TEST_F(BatchRunTest, MergeWithoutPagesWritesNothingAndSaysSo) {
    ListABC();
    for (const char* name : {"A.pdf", "B.pdf", "C.pdf"})
        ASSERT_TRUE(QFile::remove(dir.filePath(name)));
    AnswerPanel({1, QDir(out.path()).filePath("m.pdf"), kSaveFilterNone});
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

// The password check opens each file as the application's does, then the
// file is damaged: a second opening would refuse it.
class OpeningOnceHost : public RecordingHost {
public:
    PdfPasswordCheck Mac_IsPdfEncrypted(const QString& path) override {
        passwordChecks << path;
        PdfPasswordCheck check;
        auto opened = std::make_shared<platform::PdfOpenResult>(platform::PdfDocument::open(path));
        if (!opened->ok())
            return check;
        check.result = PdfPasswordCheck::Result::NotEncrypted;
        check.opened = std::move(opened);
        EXPECT_TRUE(fixtures::WriteNotPdf(path));
        return check;
    }
};

TEST_F(BatchRunTest, EachAddedFileIsOpenedOnceByItsPasswordCheck) {
    OpeningOnceHost host;
    wTheDocList opening(app, host);
    const QString first = writePlain(2);
    const QString second = dir.filePath("second.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(second, fixtures::PdfFixtureOfPages(3, 400, 500)));
    opening.AddFiles({first, second});
    EXPECT_EQ(host.passwordChecks, QStringList({first, second}));
    ASSERT_EQ(opening.DocLB()->rowCount(), 2);
    // What the rows show comes from the documents the checks opened.
    EXPECT_EQ(opening.DocLB()->item(0, ::DocLB::NbPages)->text(), "2");
    EXPECT_EQ(opening.DocLB()->item(0, ::DocLB::Width)->text(), "300");
    EXPECT_EQ(opening.DocLB()->item(1, ::DocLB::NbPages)->text(), "3");
    EXPECT_EQ(opening.DocLB()->item(1, ::DocLB::Width)->text(), "400");
    EXPECT_EQ(opening.DocLB()->item(1, ::DocLB::Height)->text(), "500");
    ASSERT_EQ(opening.TheWorkingWindows.size(), 2u);
    EXPECT_EQ(opening.TheWorkingWindows[1]->doc().pageCount(), 3);
    EXPECT_TRUE(app.messages.empty());
    opening.RemoveAllDoc();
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

// Save-all names what it would replace before it writes anything, and asks
// once: a file already there is replaced only on the user's word, a file open
// in a document window never, and a row's own document chosen with "Replace
// documents" without a question.
TEST_F(BatchRunTest, SaveAllAsksOnceBeforeReplacingAndNeverWritesBehindAnOpenWindow) {
    enum class Before { Nothing, File, OpenInWindow };
    const struct {
        const char* name;
        QString suffix;
        Before before;
        int answer;
        bool asked;
        QString written; // the file of the row; empty when nothing is written
    } cases[] = {
        {"new", "_", Before::Nothing, AlertModule::kCancelButton, false, "Report_.pdf"},
        {"there, replaced", "_", Before::File, AlertModule::kActionButton, true, "Report_.pdf"},
        {"there, cancelled", "_", Before::File, AlertModule::kCancelButton, true, ""},
        {"open in a window", "_", Before::OpenInWindow, AlertModule::kCancelButton, false,
         "Report_ (2).pdf"},
        {"its own document", "", Before::Nothing, AlertModule::kCancelButton, false, "Report.pdf"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QDir folder(dir.filePath(QString("case%1").arg(n++)));
        ASSERT_TRUE(QDir().mkpath(folder.path()));
        const QString report = folder.filePath("Report.pdf");
        ASSERT_TRUE(QFile::copy(writePlain(1), report));
        const QString suffixed = folder.filePath("Report_.pdf");
        if (c.before == Before::File) {
            WriteFile(suffixed, "older");
        }
        if (c.before == Before::OpenInWindow) {
            ASSERT_TRUE(QFile::copy(writePlain(2), suffixed));
            open(suffixed);
        }
        const QByteArray suffixedBefore = ReadFile(suffixed);
        const QByteArray reportBefore = ReadFile(report);
        list->AddFiles({report});
        list->BStampAction();
        ASSERT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Stamped);
        alerts.clear();
        alertExplanations.clear();
        alertAnswer = c.answer;
        saveAllAnswer = c.suffix;

        EXPECT_EQ(list->RunSaveAll(), c.written.isEmpty() ? 0 : 1);
        EXPECT_EQ(alerts.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_EQ(alerts.value(0), "These files exist already. Replace them?");
            EXPECT_EQ(alertExplanations.value(0), suffixed);
        }
        if (c.written.isEmpty()) {
            EXPECT_EQ(ReadFile(suffixed), suffixedBefore);
            EXPECT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Stamped);
        } else {
            const QString written = folder.filePath(c.written);
            EXPECT_EQ(list->DocLB()->item(0, ::DocLB::Path)->text(), written);
            EXPECT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Saved);
            EXPECT_EQ(QpdfCheck(written), QString());
            if (c.before == Before::OpenInWindow) {
                EXPECT_EQ(ReadFile(suffixed), suffixedBefore);
            }
        }
        if (!c.suffix.isEmpty()) {
            EXPECT_EQ(ReadFile(report), reportBefore);
        }
        list->RemoveAllDoc();
    }
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
}

// The scene of a second run over files the first one wrote: the earlier
// output is named in the question and replaced only when the user agrees.
TEST_F(BatchRunTest, ASecondSaveAllOverTheFirstsFilesAsksBeforeReplacingThem) {
    const QString report = dir.filePath("Report.pdf");
    const QString other = dir.filePath("Other.pdf");
    ASSERT_TRUE(QFile::copy(writePlain(1), report));
    ASSERT_TRUE(QFile::copy(writePlain(1), other));
    list->AddFiles({report, other});
    list->BStampAction();
    EXPECT_EQ(list->RunSaveAll(), 1);
    EXPECT_TRUE(alerts.isEmpty());
    const QByteArray first = ReadFile(dir.filePath("Report_.pdf"));
    list->BStampAction();
    alertAnswer = AlertModule::kCancelButton;
    EXPECT_EQ(list->RunSaveAll(), 0);
    ASSERT_EQ(alertExplanations.size(), 1);
    EXPECT_EQ(alertExplanations[0],
              dir.filePath("Report_.pdf") + "\n" + dir.filePath("Other_.pdf"));
    EXPECT_EQ(ReadFile(dir.filePath("Report_.pdf")), first);
    EXPECT_EQ(list->DocLB()->StatusOf(1), ::DocLB::Stamped);
    alertAnswer = AlertModule::kActionButton;
    EXPECT_EQ(list->RunSaveAll(), 1);
    EXPECT_NE(ReadFile(dir.filePath("Report_.pdf")), first);
    EXPECT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Saved);
    EXPECT_EQ(list->DocLB()->StatusOf(1), ::DocLB::Saved);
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

// A file that comes at a row's name after the run began, whatever the row
// before it wrote, stays: save-all and the index run leave it, and that row
// is not saved. The index run's folder counts from the start of the run, so
// a file at its first row's name, or at its merged document's, is no more
// replaced.
TEST_F(BatchRunTest, AFileThatCameSinceTheRunBeganIsNeverReplacedByARowsSave) {
    const struct {
        const char* name;
        bool index;        // the index run's pieces, else save-all
        int row;           // the row at whose name the file comes; -1: the merged document
        const char* at;    // that name
        qsizetype written; // files the index run writes
    } cases[] = {
        {"save-all", false, 1, "B_.pdf", 0},
        {"index run", true, 1, "Document No 13 - B.pdf", 2},
        {"index run, first row", true, 0, "Document No 12 - A.pdf", 2},
        {"index run, merged document", true, -1, "Case.pdf", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ListABC();
        list->BStampAction();
        const QString newer = writePlain(3);
        const QByteArray newerBytes = ReadFile(newer);
        const QString folder = c.index ? out.path() : dir.path();
        const QString came = QDir(folder).filePath(c.at);
        list->BeforeSavingRow = [&](int row) {
            if (row == c.row) {
                ASSERT_TRUE(QFile::rename(newer, came));
            }
        };
        app.messages.clear();
        if (c.index) {
            IndexChoices choices = Choices();
            choices.generateDoc = c.row < 0;
            choices.txt = false;
            choices.generateAllFiles = true;
            const QStringList written = list->IndexDoc(out.path(), "Case.pdf", choices);
            EXPECT_EQ(written.size(), c.written);
            EXPECT_FALSE(written.contains(came));
        } else {
            EXPECT_EQ(list->RunSaveAll(), 1);
            EXPECT_TRUE(alerts.isEmpty());
        }
        EXPECT_TRUE(ReadFile(came) == newerBytes) << "the newer file was replaced";
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(list->DocLB()->StatusOf(row) == ::DocLB::Saved, row != c.row) << row;
        }
        EXPECT_TRUE(app.messages.join('\n').contains(platform::TargetSwappedText()))
            << app.messages.join('\n').toStdString();
        list->BeforeSavingRow = {};
        list->RemoveAllDoc();
        for (const QString& file : QDir(folder).entryList({"*_.pdf", "Document No*", "Case.pdf"}))
            QFile::remove(QDir(folder).filePath(file));
    }
}

TEST_F(BatchRunTest, TheRichTextListAlwaysHoldsTheExhibitsAndItsHeaderWhenPersonalized) {
    IndexChoices choices;
    choices.rows = {{"1", "", "", "A"}, {"2", "", "", "B {x}"}};
    choices.bcp = true;
    choices.header.affaire = "Not asked for";
    RunTargets targets;
    list->SaveBordereau(out.path(), "Case.pdf", choices, targets);
    const QString written = QDir(out.path()).filePath("Documents List.rtf");
    const QByteArray installed =
        ReadFile(QDir(platform::DataFolder()).filePath("Documents List.rtf"));
    ASSERT_TRUE(installed.contains("_ListePieces"));
    // Without personalization: the exhibits, and no placeholder left.
    const QString plain = RtfTemplate(ReadFile(written)).PlainText();
    EXPECT_TRUE(plain.contains("Document No 1 : A\nDocument No 2 : B {x}\n"))
        << plain.toStdString();
    for (const char* placeholder :
         {"_NomDossier", "_NumDossier", "_Juridiction", "_ResponsableDossier", "_DateEdition",
          "_Destinataire", "_ListePieces"})
        EXPECT_FALSE(plain.contains(placeholder)) << placeholder;
    EXPECT_FALSE(plain.contains("Not asked for"));
    EXPECT_TRUE(plain.contains("Matter:\t\n")) << plain.toStdString();

    choices.rtf = true;
    choices.header.affaire = "Smith }{\\b";
    RunTargets secondRun;
    list->SaveBordereau(out.path(), "Case.pdf", choices, secondRun);
    const QString text = RtfTemplate(ReadFile(written)).PlainText();
    EXPECT_TRUE(text.contains("Matter:\tSmith }{\\b\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Document No 1 : A\nDocument No 2 : B {x}\n")) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QDir(out.path()).filePath("Document note - Case.txt")));
}

TEST_F(BatchRunTest, RowsAreShadedAlternatelyAndShowTheirStatusIcon) {
    list->AddFiles({writePlain(1), writePlain(1)});
    list->show();
    list->DocLB()->clearSelection();
    list->UpdateStatus(::DocLB::Stamped, 0);
    const QImage grab = list->DocLB()->viewport()->grab().toImage();
    const int titleX = list->DocLB()->columnViewportPosition(::DocLB::Title) + 150;
    EXPECT_EQ(QColor(grab.pixel(titleX, list->DocLB()->rowViewportPosition(0) + 2)),
              QColor(240, 240, 240));
    EXPECT_EQ(QColor(grab.pixel(titleX, list->DocLB()->rowViewportPosition(1) + 2)),
              QColor(Qt::white));
    // The stamp icon of row 0 holds colour; row 1 (status 0) shows none.
    const int iconX = list->DocLB()->columnViewportPosition(::DocLB::Status) + 22;
    auto coloured = [&](int row) {
        int count = 0;
        for (int x = iconX; x < iconX + 16; ++x)
            for (int y = 0; y < 16; ++y) {
                const QColor c(grab.pixel(x, list->DocLB()->rowViewportPosition(row) + y));
                count += c.saturation() > 60 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(coloured(0), 10);
    EXPECT_EQ(coloured(1), 0);
}

TEST_F(BatchRunTest, TheCounterColumnGivesEachUnprocessedRowItsStart) {
    list->AddFiles({writePlain(3), writePlain(5), writePlain(4), writePlain(2)});
    ::DocLB& rows = *list->DocLB();
    for (int row : {0, 2, 3})
        rows.item(row, ::DocLB::PerPage)->setCheckState(Qt::Checked);
    rows.item(1, ::DocLB::PerPage)->setCheckState(Qt::Unchecked);
    list->UpdateStatus(::DocLB::Stamped, 2);
    rows.item(2, ::DocLB::Counter)->setText("kept");
    KeyInput::TypeOver(*list->TFCounter(), "0010");
    EXPECT_EQ(app.Pref_Counter, 10);
    EXPECT_EQ(preset->Counter, 10);
    QStringList counters;
    for (int row = 0; row < rows.rowCount(); ++row)
        counters << rows.item(row, ::DocLB::Counter)->text();
    EXPECT_EQ(counters, (QStringList{"10", "13", "kept", "14"}));
    // Page 1 and Per page exclude each other.
    rows.item(0, ::DocLB::Page1)->setCheckState(Qt::Checked);
    EXPECT_FALSE(rows.CellTag(0, ::DocLB::PerPage).toBool());
    EXPECT_EQ(rows.item(1, ::DocLB::Counter)->text(), "11");
}

// The counter field writes the counter only when the user types in it: the
// number typed is the preset's counter and its preference, the rows count
// from it and the next run prints it, below the counter it replaces or not.
TEST_F(BatchRunTest, ATypedCounterIsTheUsersAndTheRunPrintsIt) {
    list->AddFiles({writePlain(1), writePlain(1)});
    const struct {
        const char* typed;
        qint64 counter;
    } cases[] = {{"30", 30}, {"007", 7}, {"", 0}, {"3", 3}};
    for (const auto& c : cases) {
        KeyInput::TypeOver(*list->TFCounter(), QLatin1String(c.typed));
        EXPECT_EQ(preset->Counter, c.counter) << c.typed;
        EXPECT_EQ(app.Pref_Counter, c.counter) << c.typed;
        EXPECT_EQ(list->DocLB()->item(1, ::DocLB::Counter)->text(), QString::number(c.counter + 1))
            << c.typed;
    }
    list->BStampAction();
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(list->WorkingWindowOfRow(row)->doc().stamps(0)->ThePictures.front()->TheCounter,
                  3 + row);
    EXPECT_EQ(preset->Counter, 5);
}

// What the program shows in the counter field writes nothing: it shows the
// current preset's next number, whatever the counter preference holds.
TEST_F(BatchRunTest, ACounterTheListShowsWritesNothing) {
    const struct {
        const char* refresh;
        std::function<void()> run;
        const char* shown;
    } refreshes[] = {
        {"the list's opening", [&] { list->TFCounter_Open(); }, "5"},
        {"an activation", [&] { list->Event_Activate(); }, "5"},
        {"the end of a run", [&] { list->UpdateCounter(); }, "5"},
        {"any text set by the program", [&] { list->TFCounter()->setText("77"); }, "77"},
    };
    for (const auto& r : refreshes) {
        app.Pref_Counter = 9;
        r.run();
        EXPECT_EQ(list->TFCounter()->text(), QLatin1String(r.shown)) << r.refresh;
        EXPECT_EQ(preset->Counter, 5) << r.refresh;
        EXPECT_EQ(app.Pref_Counter, 9) << r.refresh;
    }
}

// A list deleted without being closed takes its working windows with it, a
// shown and edited one included: a quit afterwards finds none of them to ask
// about or hide, and nothing calls back into the list that is gone.
TEST_F(BatchRunTest, AListDeletedWithoutClosingTakesItsWorkingWindows) {
    list->AddFiles({writePlain(2), writePlain(1)});
    const QPointer<wMain> shown = list->WorkingWindowOfRow(0);
    const QPointer<wMain> hidden = list->WorkingWindowOfRow(1);
    ASSERT_TRUE(shown && hidden);
    shown->show(); // as a double-click on its row shows it
    stampPage(*shown, 1);
    delete list.data();
    EXPECT_TRUE(wMain::CloseAllForQuit(true));
    EXPECT_TRUE(alerts.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
    EXPECT_TRUE(hidden.isNull());
}

TEST_F(BatchRunTest, BatchStampingAdvancesTheCounterPerPageOrPerDocument) {
    list->AddFiles({writePlain(3), writePlain(3), writePlain(2)});
    ::DocLB& rows = *list->DocLB();
    rows.item(0, ::DocLB::PerPage)->setCheckState(Qt::Checked);
    rows.item(1, ::DocLB::PerPage)->setCheckState(Qt::Unchecked);
    rows.item(2, ::DocLB::Page1)->setCheckState(Qt::Checked);
    KeyInput::TypeOver(*list->TFCounter(), "7");
    list->BStampAction();
    auto counters = [&](int row) {
        QList<qint64> values;
        const wMain* window = list->WorkingWindowOfRow(row);
        for (int page = 0; page < window->doc().pageCount(); ++page)
            for (const auto& stamp : window->doc().stamps(page)->ThePictures)
                values << stamp->TheCounter;
        return values;
    };
    EXPECT_EQ(counters(0), (QList<qint64>{7, 8, 9}));
    EXPECT_EQ(counters(1), (QList<qint64>{10, 10, 10}));
    EXPECT_EQ(counters(2), (QList<qint64>{11}));
    EXPECT_EQ(list->TFCounter()->text(), "12");
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(rows.StatusOf(row), ::DocLB::Stamped);
    EXPECT_TRUE(list->CCTampon()->isEnabled());
}

// The index run composes its stamps and page numbers together on worker
// threads: each page gets, in order, the stamp of its own counter and its
// own page number, pixel for pixel what placing them one by one gives.
TEST_F(BatchRunTest, TheIndexRunsStampsAreThoseComposedOneByOne) {
    preset->TheText = QStringLiteral("<Counter>");
    preset->TextSize = 12;
    preset->CopyToAppPref(app);
    app.Pref_NumberPageFont = QStringLiteral("DejaVu Sans");
    app.Pref_NumberPageFontSize = 9;
    list->AddFiles({writePlain(3), writePlain(2), writePlain(2), writePlain(1)});
    ::DocLB& rows = *list->DocLB();
    rows.item(0, ::DocLB::PerPage)->setCheckState(Qt::Checked);
    rows.item(2, ::DocLB::Page1)->setCheckState(Qt::Checked);
    ASSERT_TRUE(QFile::remove(rows.RowTag(3))); // its number is used all the same
    KeyInput::TypeOver(*list->TFCounter(), "7");
    IndexChoices choices = Choices();
    choices.rows.push_back({"15", "", "", "D"});
    choices.generateDoc = false;
    choices.numberPages = true;
    list->IndexDoc(out.path(), "Case.pdf", choices);

    // What placing one stamp of counter `counter` gives, and the page
    // number of page `page` of a row.
    const auto composed = [&](qint64 counter) {
        preset->Counter = counter;
        const auto made = Marquillo::ComputeTheDrawingPic(app);
        return made.ok() ? Marquillo::PictureForPlacing(*made.picture) : QImage();
    };
    ASSERT_NE(composed(7), composed(8)); // the counter shows in the picture
    const struct {
        QList<qint64> counters; // of the preset's stamps, page by page
    } expected[] = {{{7, 8, 9}}, {{10, 10}}, {{11}}};
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const DocumentModel& doc = list->WorkingWindowOfRow(row)->doc();
        const QString label = rows.item(row, ::DocLB::Counter)->text();
        for (int page = 0; page < doc.pageCount(); ++page) {
            SCOPED_TRACE(page);
            const auto& stamps = doc.stamps(page)->ThePictures;
            const bool stamped = page < expected[row].counters.size();
            ASSERT_EQ(stamps.size(), stamped ? 2u : 1u);
            if (stamped) {
                const qint64 counter = expected[row].counters[page];
                EXPECT_EQ(stamps[0]->TheCounter, counter);
                EXPECT_EQ(stamps[0]->Picture.toImage(), composed(counter));
            }
            PicturesToDraw alone;
            Marquillo::BuildPageNumberPic(
                app,
                UT::FilterChrforFileNames(Marquillo::ComputeDocName(
                    app, label, QFileInfo(rows.RowTag(row)).completeBaseName())),
                page + 1, doc.pageCount(), *doc.page(page), alone);
            const CustomPic& number = *stamps.back();
            EXPECT_TRUE(number.IsPageNumberPic);
            EXPECT_EQ(number.TheText, alone.ThePictures.front()->TheText);
            EXPECT_EQ(number.TheRect, alone.ThePictures.front()->TheRect);
            EXPECT_EQ(number.Picture.toImage(), alone.ThePictures.front()->Picture.toImage());
        }
    }
    EXPECT_EQ(list->TFCounter()->text(), "13");
    EXPECT_TRUE(app.messages.empty());
}

TEST_F(BatchRunTest, ApplyCopiesTheFirstRowsSettingsAsWholeNumbers) {
    list->AddFiles({writePlain(1), writePlain(1)});
    ::DocLB& rows = *list->DocLB();
    rows.item(0, ::DocLB::X)->setText("12.7");
    rows.item(0, ::DocLB::Y)->setText("abc");
    rows.item(0, ::DocLB::Position)->setText("");
    rows.item(0, ::DocLB::Page1)->setCheckState(Qt::Checked);
    list->CCApply_Action();
    EXPECT_EQ(rows.item(0, ::DocLB::Position)->text(), "Top left");
    EXPECT_EQ(rows.item(0, ::DocLB::X)->text(), "12.7");
    EXPECT_EQ(rows.item(1, ::DocLB::X)->text(), "12");
    EXPECT_EQ(rows.item(1, ::DocLB::Y)->text(), "0");
    EXPECT_EQ(rows.item(1, ::DocLB::Position)->text(), "Top left");
    EXPECT_TRUE(rows.CellTag(1, ::DocLB::Page1).toBool());
    EXPECT_EQ(rows.item(1, ::DocLB::Page1)->checkState(), Qt::Checked);
}

TEST_F(BatchRunTest, PicturesAreConvertedInOrderAndSavedBesideThemselves) {
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(dir.filePath("scan.png")));
    QFile bad(dir.filePath("bad.png"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();
    app.TempFolder = dir.filePath("temp");
    QDir().mkpath(app.TempFolder);
    const QString first = writePlain(1);
    list->AddFiles({first, dir.filePath("bad.png"), dir.filePath("scan.png")});
    ASSERT_EQ(list->DocLB()->rowCount(), 2);
    EXPECT_TRUE(app.messages.contains(Strings::kUnableToConvert() + " bad.png"));
    EXPECT_TRUE(list->DocLB()->RowTag(1).startsWith(app.TempFolder));

    list->BStampAction();
    saveAllAnswer = QString(); // replace the documents
    list->RunSaveAll();
    // The converted row goes beside its picture, never into the temporary
    // folder that is emptied at every start.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("scan.pdf")));
    EXPECT_EQ(list->DocLB()->item(1, ::DocLB::Path)->text(), dir.filePath("scan.pdf"));
    EXPECT_EQ(list->DocLB()->StatusOf(1), ::DocLB::Saved);
}

TEST_F(BatchRunTest, TheSaveAllSheetOffersOkOnlyForAChoiceThatCanBeCarriedOut) {
    wSaveAll sheet;
    EXPECT_TRUE(sheet.CBSuffix()->isChecked());
    EXPECT_EQ(sheet.TFSuffix()->text(), "_");
    EXPECT_TRUE(sheet.BtnOK()->isEnabled());
    for (const QString& suffix : {QString(""), QString("/x"), QString("..\\x")}) {
        sheet.TFSuffix()->setText(suffix);
        EXPECT_FALSE(sheet.BtnOK()->isEnabled()) << suffix.toStdString();
    }
    sheet.CBReplace()->setChecked(true);
    EXPECT_TRUE(sheet.BtnOK()->isEnabled());
    EXPECT_EQ(sheet.Suffix(), QString());
    sheet.CBSuffix()->setChecked(true);
    sheet.TFSuffix()->setText(" v2");
    EXPECT_TRUE(sheet.BtnOK()->isEnabled());
    EXPECT_EQ(sheet.Suffix(), " v2");
}

TEST_F(BatchRunTest, AShownWorkingWindowIsHiddenWhenClosedAndItsRowTellsWhatItHolds) {
    list->AddFiles({writePlain(2), writePlain(1)});
    list->BStampAction();
    QPointer<wMain> window = list->WorkingWindowOfRow(0);
    ASSERT_FALSE(window->isVisible());
    list->DocLB_DoubleClick(0, ::DocLB::Title);
    ASSERT_TRUE(window->isVisible());
    // Closing without saving hides it; it stays the row's window.
    alertAnswer = AlertModule::kAlternateButton; // "Don't save"
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Stamped);
    // A double-click on the Counter column or beyond shows nothing.
    list->DocLB_DoubleClick(1, ::DocLB::Counter);
    EXPECT_FALSE(list->WorkingWindowOfRow(1)->isVisible());
    // Removing the row closes that very window, and no other.
    QPointer<wMain> other = list->WorkingWindowOfRow(1);
    list->DocLB()->selectRow(0);
    list->CCRemove_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_TRUE(other);
    EXPECT_EQ(list->DocLB()->rowCount(), 1);
    EXPECT_EQ(list->GetWorkingWindowInd(list->DocLB()->WindowIndex(0)), 0);
}

TEST_F(BatchRunTest, APageDeletedInAWorkingWindowUpdatesItsRow) {
    list->AddFiles({writePlain(3)});
    ASSERT_TRUE(list->WorkingWindowOfRow(0)->doc().removePage(1));
    EXPECT_EQ(list->DocLB()->item(0, ::DocLB::NbPages)->text(), "2");
    EXPECT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Stamped);
}

TEST_F(BatchRunTest, TheRunGuardPutsTheListBackOnEveryExit) {
    list->AddFiles({writePlain(1), writePlain(1)});
    // The first row's window holds a stamp, the second's none.
    list->StampOnePage(*list->WorkingWindowOfRow(0), 0);
    try {
        RunGuard guard(*list);
        list->UpdateTheCounter = false;
        list->UpdateStatus(::DocLB::BeingProcessed, 0);
        list->UpdateStatus(::DocLB::BeingProcessed, 1);
        EXPECT_TRUE(list->RunInProgress());
        EXPECT_FALSE(list->CCTampon()->isEnabled());
        EXPECT_FALSE(list->CCAdd()->isEnabled());
        // Nothing starts a second run meanwhile.
        list->BStampAction();
        EXPECT_EQ(list->DocLB()->StatusOf(1), ::DocLB::BeingProcessed);
        throw std::runtime_error("a failure in the middle of a run");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(list->RunInProgress());
    EXPECT_TRUE(list->UpdateTheCounter);
    EXPECT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Stamped);
    EXPECT_EQ(list->DocLB()->StatusOf(1), ::DocLB::NothingDone);
    EXPECT_TRUE(list->CCTampon()->isEnabled());
    EXPECT_TRUE(list->CCAdd()->isEnabled());
}

TEST_F(BatchRunTest, ADocumentWithoutPagesIsRefusedWithItsName) {
    pdftest::RawPdf empty;
    empty.add("<< /Type /Catalog /Pages 2 0 R >>");
    empty.add("<< /Type /Pages /Kids [] /Count 0 >>");
    ASSERT_TRUE(empty.write(dir.filePath("empty.pdf")));
    list->AddFiles({dir.filePath("empty.pdf")});
    EXPECT_EQ(list->DocLB()->rowCount(), 0);
    EXPECT_TRUE(list->TheWorkingWindows.empty());
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages.front().contains("empty.pdf")) << app.messages.front().toStdString();
}

TEST_F(BatchRunTest, ADroppedFolderAddsItsOwnDocumentsByName) {
    QDir(dir.path()).mkpath("drop/sub");
    ASSERT_TRUE(QFile::copy(writePlain(2), dir.filePath("drop/b.pdf")));
    ASSERT_TRUE(QFile::copy(writePlain(1), dir.filePath("drop/a.PDF")));
    ASSERT_TRUE(QFile::copy(writePlain(3), dir.filePath("drop/sub/c.pdf")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath("drop"))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->DocLB()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->DocLB()->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents(); // the files are added once the drop has ended
    ASSERT_EQ(list->DocLB()->rowCount(), 2);
    EXPECT_EQ(list->DocLB()->item(0, ::DocLB::Title)->text(), "a.PDF");
    EXPECT_EQ(list->DocLB()->item(1, ::DocLB::Title)->text(), "b.pdf");
}

TEST_F(BatchRunTest, TheMergeIsWrittenThroughTheFilterOfItsPanelAndNoLaterRunInheritsIt) {
    const std::vector<platform::PdfFilter> filters = platform::PdfAvailableFilters();
    if (filters.empty())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/setup installs it)";
    ASSERT_EQ(filters.front().kind(), platform::PdfFilterKind::GrayTone);
    list->AddFiles({writePlain(1), writePlain(2)});
    // A cancelled panel writes nothing.
    list->CCFusion_Action();
    EXPECT_EQ(panels, QStringList{"|Merged document.pdf"});
    EXPECT_TRUE(QDir(out.path()).isEmpty());

    const QString merged = QDir(out.path()).filePath("Merged document.pdf");
    AnswerPanel({1, merged, 0}); // the first filter's row
    list->CCFusion_Action();
    ASSERT_EQ(panels.size(), 2);
    for (int page = 0; page < 3; ++page) {
        const QImage picture = RenderPage(merged, page);
        ASSERT_FALSE(picture.isNull()) << page;
        EXPECT_TRUE(AllGray(picture)) << page;
    }
    EXPECT_TRUE(RenderPage(merged, 3).isNull());

    // The index run asks no panel and writes its merged document plainly.
    IndexChoices choices = Choices();
    choices.rows.resize(2);
    choices.txt = false;
    list->IndexDoc(out.path(), "Case 12.pdf", choices);
    EXPECT_EQ(panels.size(), 2);
    const QImage plain = RenderPage(QDir(out.path()).filePath("Case 12.pdf"), 0);
    ASSERT_FALSE(plain.isNull());
    EXPECT_FALSE(AllGray(plain));
}

// The merge through its panel's filter keeps the protection of its source:
// Ghostscript's output is protected again, with the source's method,
// passwords and permissions; it opens only with the source's password, and
// nothing is left in clear beside it.
TEST_F(BatchRunTest, TheMergeThroughAFilterKeepsItsSourcesProtection) {
    if (platform::PdfAvailableFilters().empty())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/setup installs it)";
    using fixtures::PdfFixtureEncryption;
    const struct {
        const char* name;
        std::optional<PdfFixtureEncryption> method; // none: RC4 under a crypt filter
        QString opening;                            // the password the list is given
    } cases[] = {
        {"AES-256", PdfFixtureEncryption::Aes256, "user"},
        {"AES-128", PdfFixtureEncryption::Aes128, "user"},
        {"RC4", PdfFixtureEncryption::Rc4, "user"},
        {"RC4 under a crypt filter, its owner password known", std::nullopt, "owner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString in = QDir(folder.path()).filePath("in.pdf");
        fixtures::PdfFixture source = fixtures::PdfFixtureOfPages(2, 300, 400);
        for (auto& page : source.pages)
            page.fill = QColor(pvtest::kPageColour);
        if (c.method) {
            source.userPassword = "user";
            source.ownerPassword = "owner";
            source.encryption = *c.method;
            source.forbidPrintAndModify = true;
            ASSERT_TRUE(fixtures::WritePdfFixture(in, source));
        } else {
            const QString plain = dir.filePath("plain.pdf");
            ASSERT_TRUE(fixtures::WritePdfFixture(plain, source));
            ASSERT_TRUE(fixtures::QpdfEncryptRc4UnderV4(plain, in, "user", "owner",
                                                        {"--print=none", "--modify=none"}));
        }
        RecordingHost host;
        host.answer = {PdfPasswordCheck::Result::Unlocked, c.opening, {}};
        wTheDocList encrypted(app, host);
        encrypted.AddFiles({in});
        ASSERT_EQ(encrypted.DocLB()->rowCount(), 1);
        app.messages.clear();
        const QString merged = QDir(folder.path()).filePath("merged.pdf");
        AnswerPanel({1, merged, 0}); // the first filter: Gray Tone
        encrypted.CCFusion_Action();
        encrypted.RemoveAllDoc();
        EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"in.pdf", "merged.pdf"}));
        EXPECT_FALSE(platform::PdfDocument::open(merged).ok());
        EXPECT_EQ(fixtures::QpdfShowEncryption(merged, "user").toStdString(),
                  fixtures::QpdfShowEncryption(in, "user").toStdString());
        const fixtures::PdfEncryptionValues kept = fixtures::ReadPdfEncryption(merged, "user");
        const fixtures::PdfEncryptionValues was = fixtures::ReadPdfEncryption(in, "user");
        EXPECT_EQ(kept.keys, was.keys);
        EXPECT_EQ(kept.method, was.method);
        for (int page = 0; page < 2; ++page) {
            const QImage picture = RenderPage(merged, page, "user");
            ASSERT_FALSE(picture.isNull()) << page;
            EXPECT_TRUE(AllGray(picture)) << page;
        }
    }
}

// A filtered merge that fails names the file the user chose, never a file
// made on the way, and leaves nothing beside it.
TEST_F(BatchRunTest, AFilteredMergeThatFailsNamesTheChosenFileAndLeavesNothing) {
    if (platform::PdfAvailableFilters().empty())
        GTEST_SKIP() << "Ghostscript is not installed (scripts/setup installs it)";
    list->AddFiles({writePlain(2)});
    app.messages.clear();
    AnswerPanel({1, QDir(out.path()).filePath("Merged document.pdf"), 0});
    {
        // The assembly's read-back finds a page missing.
        testsupport::ScopedEnv losing("MARQUILLO_TEST_LOSE_WRITTEN_PAGE", "1");
        list->CCFusion_Action();
    }
    ASSERT_EQ(app.messages.size(), 1);
    EXPECT_TRUE(app.messages.front().contains("“Merged document.pdf”"))
        << app.messages.front().toStdString();
    EXPECT_FALSE(app.messages.front().contains("filtered-")) << app.messages.front().toStdString();
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A document encrypted with RC4 under a crypt filter, opened without its
// owner password, is saved, merged and split as the PDF library writes that
// handler: AES-128 with the source's /O, /U, /P and ID, hence the same
// passwords and permissions. The run log has a line for it, and the user a
// note with each save, merge or split (once for the split's pieces).
TEST_F(BatchRunTest, Rc4UnderACryptFilterWithoutTheOwnerPasswordIsWrittenAsAes128AndSaid) {
    const QString plain = writePlain(4);
    const QString in = dir.filePath("rc4.pdf");
    ASSERT_TRUE(fixtures::QpdfEncryptRc4UnderV4(plain, in, "", "owner"));
    const fixtures::PdfEncryptionValues source = fixtures::ReadPdfEncryption(in, "");
    ASSERT_EQ(source.method, "/V2");
    const QString note = "“rc4.pdf”, RC4 under a crypt filter, is written as AES-128";
    StampSplitRun::Choices pieces;
    pieces.rows = {{"1", "1", "2", "First"}, {"2", "3", "4", "Second"}};
    pieces.generateAllFiles = true;
    pieces.generateDoc = true;
    pieces.docName = "All";
    const struct {
        const char* name;
        std::function<void()> write;
        QStringList outputs;
    } cases[] = {
        {"save",
         [&] {
             wMain& window = open(in);
             EXPECT_TRUE(window.SaveFileMac(QDir(out.path()).filePath("saved.pdf")));
         },
         {"saved.pdf"}},
        {"merge",
         [&] {
             list->AddFiles({in});
             AnswerPanel({1, QDir(out.path()).filePath("merged.pdf"), kSaveFilterNone});
             list->CCFusion_Action();
             list->RemoveAllDoc();
         },
         {"merged.pdf"}},
        {"split",
         [&] {
             wMain& window = open(in);
             const StampSplitRun::Result result = StampSplitRun::SplitDoc(
                 app, window.doc(), pieces, out.path(), platform::DataFolder());
             EXPECT_EQ(result.failures, 0);
         },
         {"All.pdf", StampSplitRun::PieceFileName(app, pieces.rows[0]),
          StampSplitRun::PieceFileName(app, pieces.rows[1])}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& file : QDir(out.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(QDir(out.path()).filePath(file));
        app.messages.clear();
        app.AppCommandLineResult.Clear();
        c.write();
        EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), [&] {
            QStringList sorted = c.outputs;
            sorted.sort();
            return sorted;
        }());
        for (const QString& file : c.outputs) {
            SCOPED_TRACE(file.toStdString());
            const QString path = QDir(out.path()).filePath(file);
            const fixtures::PdfEncryptionValues written = fixtures::ReadPdfEncryption(path, "");
            EXPECT_EQ(written.keys, source.keys);
            EXPECT_EQ(written.method, "/AESV2");
            EXPECT_TRUE(platform::PdfDocument::open(path).ok());
        }
        ASSERT_EQ(app.messages.size(), 1) << app.messages.join('\n').toStdString();
        EXPECT_TRUE(app.messages.front().contains(note)) << app.messages.front().toStdString();
        EXPECT_EQ(app.AppCommandLineResult.Text().count(note), 1)
            << app.AppCommandLineResult.Text().toStdString();
    }
}

TEST_F(BatchRunTest, TheMergePanelsNameGetsItsExtensionAndNoneWritesPlainly) {
    list->AddFiles({writePlain(2)});
    AnswerPanel({1, QDir(out.path()).filePath("Bundle"), kSaveFilterNone});
    list->CCFusion_Action();
    const QString merged = QDir(out.path()).filePath("Bundle.pdf");
    const QImage picture = RenderPage(merged, 1);
    ASSERT_FALSE(picture.isNull());
    EXPECT_FALSE(AllGray(picture));
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Bundle.pdf"});
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
}

TEST_F(BatchRunTest, AShownWorkingWindowIsListedOnceInTheWindowMenu) {
    list->AddFiles({writePlain(1), writePlain(1)});
    QPointer<wMain> window = list->WorkingWindowOfRow(0);
    EXPECT_EQ(WindowMenuEntriesFor(window), 0);
    list->DocLB_DoubleClick(0, ::DocLB::Title);
    ASSERT_EQ(WindowMenuEntriesFor(window), 1);
    const WindowMenuItem* entry = GestionMenuFenetre::EntryOf(window);
    EXPECT_EQ(entry->text(), WindowMenuItem::TitleText(window));
    EXPECT_TRUE(entry->isChecked());
    // A second double-click brings it forward without a second entry.
    list->DocLB_DoubleClick(0, ::DocLB::Title);
    EXPECT_EQ(WindowMenuEntriesFor(window), 1);
    EXPECT_EQ(WindowMenuEntriesFor(list->WorkingWindowOfRow(1)), 0);
    // Put away, it leaves the menu; shown again, it is listed once again.
    window->close();
    ASSERT_TRUE(window);
    EXPECT_EQ(WindowMenuEntriesFor(window), 0);
    list->DocLB_DoubleClick(0, ::DocLB::Title);
    EXPECT_EQ(WindowMenuEntriesFor(window), 1);
}

TEST_F(BatchRunTest, TheRtfdListIsItsTemplatesTextFilledWithThePictureCarriedOver) {
    const QString package = WriteTemplatePackage(true);
    IndexChoices choices;
    choices.rows = {{"1", "", "", "A"}, {"2", "", "", "B {x}"}};
    choices.txt = true;
    choices.rtf = true;
    choices.header.affaire = "Smith }{\\b";
    RunTargets targets;
    list->SaveBordereau(out.path(), "Case.pdf", choices, targets);

    const QString written = QDir(out.path()).filePath("Documents List.rtfd");
    const QString text = RtfTemplate(ReadFile(QDir(written).filePath("TXT.rtf"))).PlainText();
    EXPECT_TRUE(text.contains("Matter:\tSmith }{\\b\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Document No 1 : A\nDocument No 2 : B {x}\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("_NomDossier", Qt::CaseInsensitive)) << text.toStdString();
    EXPECT_EQ(ReadFile(QDir(written).filePath("seal.png")), BinaryBytes());
    // The package replaces the plain RTF form; the text list comes first.
    EXPECT_FALSE(QFileInfo::exists(QDir(out.path()).filePath("Documents List.rtf")));
    EXPECT_EQ(ReadFile(QDir(out.path()).filePath("Document note - Case.txt")),
              QByteArray("Document No 1 : A\rDocument No 2 : B {x}\r"));
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    // The template itself is left as it was.
    EXPECT_TRUE(ReadFile(QDir(package).filePath("TXT.rtf")).contains("_NomDossier"));
}

TEST_F(BatchRunTest, AnRtfdTemplateWithoutItsTextIsToldAndTheTextListIsStillWritten) {
    WriteTemplatePackage(false);
    IndexChoices choices;
    choices.rows = {{"1", "", "", "A"}};
    choices.txt = true;
    choices.rtf = true;
    RunTargets targets;
    list->SaveBordereau(out.path(), "Case.pdf", choices, targets);
    EXPECT_EQ(app.messages, QStringList{"Error accessing rtfd file."});
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Document note - Case.txt"});
    EXPECT_EQ(ReadFile(QDir(out.path()).filePath("Document note - Case.txt")),
              QByteArray("Document No 1 : A\r"));
}

// The index run's list in package form replaces only the package that was
// there when the run began: a user's file at its name, or a package put there
// since, stays as it was, and the run says so.
TEST_F(BatchRunTest, TheRtfdListOfAnIndexRunLeavesWhatItMayNotReplace) {
    WriteTemplatePackage(true);
    const QString written = QDir(out.path()).filePath("Documents List.rtfd");
    const struct {
        const char* name;
        bool file;             // a user's file there as the run begins
        bool packageAfterward; // a package put there once the run began
    } cases[] = {{"a user's file", true, false}, {"a package put there since", false, true}};
    for (const auto& c : cases) {
        QFile::remove(written);
        QDir(written).removeRecursively();
        app.messages.clear();
        if (c.file)
            WriteFile(written, "the user's notes");
        IndexChoices choices;
        choices.rows = {{"1", "", "", "A"}};
        choices.rtf = true;
        RunTargets targets;
        targets.Begin(out.path());
        if (c.packageAfterward)
            WriteFile(QDir(written).filePath("TXT.rtf"), "a newer list");
        EXPECT_TRUE(list->SaveBordereau(out.path(), "Case.pdf", choices, targets).isEmpty())
            << c.name;
        ASSERT_EQ(app.messages.size(), 1) << c.name;
        EXPECT_TRUE(app.messages.front().startsWith("Unable to save the file")) << c.name;
        if (c.file) {
            EXPECT_EQ(ReadFile(written), QByteArray("the user's notes")) << c.name;
        } else {
            EXPECT_EQ(ReadFile(QDir(written).filePath("TXT.rtf")), QByteArray("a newer list"))
                << c.name;
        }
        EXPECT_EQ(
            QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{"Documents List.rtfd"})
            << c.name;
    }
}

// An index run into "alias/.." (alias leading to real/sub) writes its text
// list and its package where the system resolves that folder, real/, the
// package there that the run found replaced; the package of the folder the
// text seems to name stays as it was.
TEST_F(BatchRunTest, TheRtfdListOfAnIndexRunGoesWhereTheSystemResolvesItsFolder) {
    WriteTemplatePackage(true);
    const QString root = QFileInfo(out.path()).canonicalFilePath();
    const QString real = root + "/real";
    ASSERT_TRUE(QDir().mkpath(real + "/sub"));
    ASSERT_TRUE(QFile::link(real + "/sub", root + "/alias"));
    WriteFile(real + "/Documents List.rtfd/TXT.rtf", "the list in real");
    WriteFile(root + "/Documents List.rtfd/TXT.rtf", "the list beside the link");
    const QString folder = root + "/alias/..";
    IndexChoices choices;
    choices.rows = {{"1", "", "", "A"}};
    choices.txt = true;
    choices.rtf = true;
    RunTargets targets;
    targets.Begin(folder);
    const QStringList written = list->SaveBordereau(folder, "Case.pdf", choices, targets);
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    EXPECT_EQ(written.size(), 2) << written.join(' ').toStdString();
    EXPECT_EQ(ReadFile(real + "/Document note - Case.txt"), QByteArray("Document No 1 : A\r"));
    EXPECT_TRUE(RtfTemplate(ReadFile(real + "/Documents List.rtfd/TXT.rtf"))
                    .PlainText()
                    .contains("Document No 1 : A"));
    EXPECT_EQ(ReadFile(root + "/Documents List.rtfd/TXT.rtf"),
              QByteArray("the list beside the link"));
    EXPECT_EQ(testsupport::EntriesIn(root), (QStringList{"Documents List.rtfd", "alias", "real"}));
    EXPECT_EQ(testsupport::EntriesIn(real),
              (QStringList{"Document note - Case.txt", "Documents List.rtfd", "sub"}));
}

// With "Use Stamp Counter", the index names each document by the number
// printed on its first page: rows with "Per page" use a number a page, so
// the numbers run on by their page counts; a preset that does not count
// prints one number throughout. The Counter column, the index window's
// pieces, the documents list (text and RTF) and the merged document's
// outline all give that number.
TEST_F(BatchRunTest, TheIndexNamesEachDocumentByTheNumberOnItsFirstPage) {
    preset->TheText = QStringLiteral("<Counter>");
    preset->TextSize = 12;
    const struct {
        bool counts;
        QStringList firsts;
    } cases[] = {{true, {"63", "65", "66", "70", "71"}}, {false, {"63", "63", "63", "63", "63"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts ? "counting" : "not counting");
        list->RemoveAllDoc();
        preset->CounterAutoIncrement = c.counts;
        preset->CopyToAppPref(app);
        list->AddFiles({writePlain(2), writePlain(3), writePlain(4), writePlain(1), writePlain(2)});
        ::DocLB& rows = *list->DocLB();
        const int n = rows.rowCount();
        for (int row = 0; row < n; ++row)
            rows.item(row, ::DocLB::PerPage)->setCheckState(row == 1 ? Qt::Unchecked : Qt::Checked);
        KeyInput::TypeOver(*list->TFCounter(), "63");
        app.Pref_UseStampCounter = true;
        IndexChoices choices = wIndex(*list).ReadChoices();
        choices.generateDoc = true;
        choices.txt = true;
        choices.bcp = true;
        QStringList column;
        for (int row = 0; row < n; ++row)
            column << rows.item(row, ::DocLB::Counter)->text();
        list->IndexDoc(out.path(), "Case.pdf", choices);

        // What the pages carry: the number on each document's first page,
        // and where that page is in the merged document.
        QStringList printed, named;
        QList<int> firstPages;
        int page = 1;
        for (int row = 0; row < n; ++row) {
            const DocumentModel& doc = list->WorkingWindowOfRow(row)->doc();
            printed << QString::number(doc.stamps(0)->ThePictures.front()->TheCounter);
            named << "Document No " + printed.back() + " : " +
                         QFileInfo(rows.RowTag(row)).baseName();
            firstPages << page;
            page += doc.pageCount();
        }
        EXPECT_EQ(printed.join(' ').toStdString(), c.firsts.join(' ').toStdString());
        EXPECT_EQ(column.join(' ').toStdString(), printed.join(' ').toStdString());
        QStringList pieces;
        for (const IndexRow& piece : choices.rows)
            pieces << piece.number;
        EXPECT_EQ(pieces.join(' ').toStdString(), printed.join(' ').toStdString());
        EXPECT_EQ(ReadFile(QDir(out.path()).filePath("Document note - Case.txt")).toStdString(),
                  (named.join('\r') + '\r').toStdString());
        const QString rtf =
            RtfTemplate(ReadFile(QDir(out.path()).filePath("Documents List.rtf"))).PlainText();
        EXPECT_TRUE(rtf.contains(named.join('\n') + '\n')) << rtf.toStdString();
        const QJsonArray outline = QpdfOutlines(QDir(out.path()).filePath("Case.pdf"));
        ASSERT_EQ(outline.size(), n);
        for (int row = 0; row < n; ++row) {
            EXPECT_EQ(outline[row].toObject()["title"].toString().toStdString(),
                      named[row].toStdString());
            EXPECT_EQ(outline[row].toObject()["destpageposfrom1"].toInt(), firstPages[row]);
        }
    }
}

// Two documents indexed with "Use Stamp Counter", a third added, the list's
// Stamp, then the index again, and again after another window's stamp: each
// run's Counter column, the index window's
// pieces, the text list and the merged document's outline name each
// document by the number that run printed on its first page, whatever the
// runs before it took.
TEST_F(BatchRunTest, AnIndexAfterTheListsStampNamesTheNumbersItPrints) {
    preset->TheText = QStringLiteral("<Counter>");
    KeyInput::TypeOver(*list->TFCounter(), "5");
    app.Pref_UseStampCounter = true;
    ::DocLB& rows = *list->DocLB();
    const auto joined = [](const QStringList& numbers) { return numbers.join(' ').toStdString(); };
    // The newest stamp of each document's first page: what the last run printed there.
    const auto printed = [&] {
        QStringList numbers;
        for (int row = 0; row < rows.rowCount(); ++row)
            numbers << QString::number(
                list->WorkingWindowOfRow(row)->doc().stamps(0)->ThePictures.back()->TheCounter);
        return joined(numbers);
    };
    const auto column = [&] {
        QStringList numbers;
        for (int row = 0; row < rows.rowCount(); ++row)
            numbers << rows.item(row, ::DocLB::Counter)->text();
        return joined(numbers);
    };
    // The number before " : " in each of `names`.
    const auto numbered = [&](const QStringList& names) {
        QStringList numbers;
        for (const QString& name : names)
            numbers << name.section(" : ", 0, 0).section(' ', -1);
        return joined(numbers);
    };
    const auto index = [&](const QString& name) {
        SCOPED_TRACE(name.toStdString());
        const QTemporaryDir folder;
        const auto written = [&](const QString& file) {
            return QDir(folder.path()).filePath(file);
        };
        wIndex window(*list);
        QStringList pieces;
        for (int row = 0; row < window.LBTitle()->topLevelItemCount(); ++row)
            pieces << window.LBTitle()->topLevelItem(row)->text(wIndex::ColNumber);
        IndexChoices choices = window.ReadChoices();
        choices.generateDoc = true;
        choices.txt = true;
        choices.bcp = true;
        list->IndexDoc(folder.path(), name + ".pdf", choices);
        EXPECT_EQ(joined(pieces), printed());
        EXPECT_EQ(column(), printed());
        const QString text =
            QString::fromUtf8(ReadFile(written("Document note - " + name + ".txt")));
        EXPECT_EQ(numbered(text.split('\r', Qt::SkipEmptyParts)), printed());
        const QStringList rtf = RtfTemplate(ReadFile(written("Documents List.rtf")))
                                    .PlainText()
                                    .split('\n')
                                    .filter(" : ");
        EXPECT_EQ(numbered(rtf), printed());
        QStringList titles;
        for (const QJsonValue& entry : QpdfOutlines(written(name + ".pdf")))
            titles << entry.toObject()["title"].toString();
        EXPECT_EQ(numbered(titles), printed());
    };

    list->AddFiles({writePlain(1), writePlain(1)});
    index("First");
    EXPECT_EQ(printed(), "5 6");
    list->AddFiles({writePlain(1)});
    list->BStampAction();
    EXPECT_EQ(printed(), "7 8 9");
    EXPECT_EQ(column(), "7 8 9");
    index("Second");
    EXPECT_EQ(printed(), "10 11 12");
    // Another window prints 13 meanwhile.
    wMain& other = open(writePlain(1));
    stampPage(other, 1);
    EXPECT_EQ(stamps(other, 0).ThePictures.back()->TheCounter, 13);
    index("Third");
    EXPECT_EQ(printed(), "14 15 16");
}

// Merge and index aimed at the program's own folder, itself or through a
// link, with the list as RTF or as a package: every output (the merged
// document, the pieces, the text list, the list from the template) is
// refused with the reason, and nothing there changes.
TEST_F(BatchRunTest, MergeAndIndexWritesNothingIntoTheProgramsOwnFolder) {
    const QString data = platform::DataFolder();
    ASSERT_FALSE(data.isEmpty());
    RecordingSink installing;
    ASSERT_TRUE(BordereauTemplate::Install(false, installing));
    const QString link = dir.filePath("Data link");
    ASSERT_TRUE(QFile::link(data, link));
    const struct {
        const char* name;
        QString folder;
        bool package; // the template in package form
    } cases[] = {{"the data folder, the RTF list", data, false},
                 {"a link to it, the list as a package", link, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.package)
            WriteTemplatePackage(true);
        ListABC();
        const auto before = testsupport::TreeIn(data);
        app.messages.clear();
        IndexChoices choices = Choices();
        choices.generateAllFiles = true;
        choices.rtf = true;
        EXPECT_TRUE(list->IndexDoc(c.folder, "Case.pdf", choices).isEmpty());
        EXPECT_EQ(app.messages.size(), 6) << app.messages.join('\n').toStdString();
        for (const QString& message : app.messages)
            EXPECT_TRUE(
                message.contains(platform::FileRefusalText(platform::FileRefusal::ProgramFile)))
                << message.toStdString();
        EXPECT_TRUE(testsupport::TreeIn(data) == before);
        list->RemoveAllDoc();
    }
}

// The merge's save panel answered with a file of the program's own folder,
// and save-all beside a document listed from it: no question names a file
// of that folder, each write is refused with the reason, nothing there
// changes.
TEST_F(BatchRunTest, TheMergeAndSaveAllNeverWriteIntoTheProgramsOwnFolder) {
    const QString data = platform::DataFolder();
    ASSERT_FALSE(data.isEmpty());
    const QString listed = QDir(data).filePath("Kept.pdf");
    ASSERT_TRUE(QFile::copy(writePlain(1), listed));
    WriteFile(QDir(data).filePath("Kept_.pdf"), "earlier");
    list->AddFiles({listed});
    list->BStampAction();
    ASSERT_EQ(list->DocLB()->StatusOf(0), ::DocLB::Stamped);
    const auto before = testsupport::TreeIn(data);
    const struct {
        const char* name;
        std::function<void()> run;
    } cases[] = {{"the merge's panel",
                  [&] {
                      AnswerPanel({1, QDir(data).filePath("Merged.pdf"), kSaveFilterNone});
                      list->CCFusion_Action();
                  }},
                 {"save-all", [&] { EXPECT_EQ(list->RunSaveAll(), 1); }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        app.messages.clear();
        c.run();
        EXPECT_TRUE(alerts.isEmpty()) << alerts.join('\n').toStdString();
        EXPECT_EQ(app.messages.size(), 1) << app.messages.join('\n').toStdString();
        for (const QString& message : app.messages)
            EXPECT_TRUE(
                message.contains(platform::FileRefusalText(platform::FileRefusal::ProgramFile)))
                << message.toStdString();
        EXPECT_TRUE(testsupport::TreeIn(data) == before);
    }
}
