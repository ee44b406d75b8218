// Saving a document window through the save panel, and closing it: what the
// window shows follows the saved file only once it is written; a cancelled
// panel or a failed write changes nothing and keeps a closing window (and a
// quit) from losing the unsaved stamps.

#include "../platform/PdfRawFixtures.h"
#include "DocWindowTestSupport.h"
#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"
#include "QpdfCheck.h"

#include "windowkit/NSPAnelModule.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>

namespace {

using namespace dwtest;

// Stands in for the save panel: a hook records what the window proposes and hands back `answer`,
// so SaveDoc runs to its end without a dialog. A test sets `answer` before it saves or closes,
// then reads `panels` to see whether a panel was asked for and with what.
class SaveWindowTest : public DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        // The hook returns the member as it stands at the call, so a test that changes `answer`
        // between two saves changes the next reply without installing the hook again.
        NSPAnelModule::SetPanelHook([this](const QString& folder, const QString& name,
                                           const std::vector<DocumentSaveFilterChoice>& rows) {
            panels << folder + "|" + name;
            panelRows = rows;
            return answer;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is removed while the fixture still exists; a panel
        // asked for later would otherwise write into destroyed members.
        NSPAnelModule::SetPanelHook({});
        DocWindowTest::TearDown();
    }

    // Panel code, chosen file and filter tag, in that order. Code 1 confirms and 0 cancels; the
    // tests also pass another code to see it refused.
    NSPAnelModule::PanelAnswer answer;
    // One "folder|name" entry per panel, oldest first, so the size counts the panels and an empty
    // list proves that none was asked for.
    QStringList panels;
    // The filter rows of the latest panel only, since each call overwrites them.
    std::vector<DocumentSaveFilterChoice> panelRows;
};

TEST_F(SaveWindowTest, TheWindowFollowsTheFileOnlyOnceItIsWritten) {
    const QString source = writePlain(2);
    wMain& window = open(source);
    stampPage(window, 2);
    const QString target = dir.filePath("Exhibits.pdf");
    answer = {1, target, kSaveFilterNone};
    QStringList saved;
    // Keeps each emitted path, so the comparison with a one-entry list below checks both the path
    // and that the signal came exactly once.
    QObject::connect(&window, &wMain::documentSaved, [&](const QString& path) { saved << path; });

    EXPECT_TRUE(window._MenuSave_Action());
    // The panel proposes the document's own folder and a name beside it,
    // never the source's own, and offers "None" first.
    EXPECT_EQ(panels, QStringList{QFileInfo(source).absolutePath() + "|" +
                                  QFileInfo(source).completeBaseName() + "_.pdf"});
    ASSERT_GE(panelRows.size(), 2u);
    EXPECT_EQ(panelRows[0].tag, kSaveFilterNone);
    EXPECT_EQ(panelRows[0].title, NSPAnelModule::kNone());
    EXPECT_EQ(window.TheSourceFile(), target);
    // "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it literally whether
    // or not the window is modified, hence the separate isWindowModified check.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Exhibits.pdf[*]"));
    EXPECT_FALSE(window.DocIsModified());
    EXPECT_FALSE(window.isWindowModified());
    EXPECT_EQ(saved, QStringList{target});
    const fixtures::PdfStructure written = fixtures::ReadPdfStructure(target);
    EXPECT_EQ(written.pages, 2);
    // Two pages but one stamp, so one image is expected in the written file.
    EXPECT_EQ(written.images, 1);
    EXPECT_TRUE(app.messages.isEmpty());
    // Saved once, the window names its own output, which a second save
    // proposes as it is.
    stampPage(window, 1);
    // `answer` still names the target, so this save writes over the file the window now has as its
    // source.
    EXPECT_TRUE(window._MenuSave_Action());
    EXPECT_EQ(panels.last(), QFileInfo(target).absolutePath() + "|Exhibits.pdf");
}

TEST_F(SaveWindowTest, ASaveThatWritesNothingLeavesTheWindowAsItWas) {
    // `messages` is the number of messages the user must get: none when the user backed out, one
    // when the save was refused or failed.
    struct Case {
        const char* name;
        NSPAnelModule::PanelAnswer answer;
        int messages;
    };
    // A confirmed panel with an empty path counts as a cancel and stays silent. A missing folder
    // passes the panel and fails only at the write, while code 2 is neither confirm nor cancel and
    // is reported by its number.
    const Case cases[] = {
        {"panel cancelled", {0, {}, kSaveFilterNone}, 0},
        {"confirmed without a file", {1, {}, kSaveFilterNone}, 0},
        {"folder missing", {1, "/nonexistent-folder/out.pdf", kSaveFilterNone}, 1},
        {"unexpected panel code", {2, "x.pdf", kSaveFilterNone}, 1},
    };
    for (const Case& c : cases) {
        // Each case gets its own file and window, so a state left by one case can't hide a failure
        // in the next.
        const QString source = writePlain(1);
        wMain& window = open(source);
        stampPage(window, 1);
        const QString title = window.windowTitle();
        // The message list belongs to the application, not to the window, so it has to be emptied
        // before each case for the count to hold.
        app.messages.clear();
        answer = c.answer;
        EXPECT_FALSE(window.SaveDoc()) << c.name;
        EXPECT_EQ(window.TheSourceFile(), source) << c.name;
        EXPECT_EQ(window.windowTitle(), title) << c.name;
        EXPECT_TRUE(window.DocIsModified()) << c.name;
        EXPECT_EQ(app.messages.size(), c.messages) << c.name;
        EXPECT_FALSE(QFileInfo::exists("/nonexistent-folder/out.pdf"));
    }
    // The list was last cleared at the start of the final case, so it holds that case's message
    // alone. The code 2 row must therefore stay last in the table. value(0) gives an empty string
    // if there is no message, so the check fails instead of crashing.
    EXPECT_EQ(app.messages.value(0), QStringLiteral("Result: 2"));
}

TEST_F(SaveWindowTest, ADocumentOfTheTemporaryFolderIsProposedElsewhere) {
    // The fixture writes its documents in `dir`, so naming that folder as the temporary one is
    // enough to make the source count as a temporary document.
    app.TempFolder = dir.path(); // where a document made from the clipboard lies
    const QString source = writePlain(1);
    wMain& window = open(source);
    // A cancel is enough here: the hook records the proposal before it answers, and nothing gets
    // written to the user's real documents folder.
    answer = {0, {}, kSaveFilterNone};
    window.SaveDoc();
    ASSERT_EQ(panels.size(), 1);
    // The file name is proposed unchanged, without the underscore that a proposal in the source's
    // own folder gets.
    EXPECT_EQ(panels[0], QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "|" +
                             QFileInfo(source).fileName());
}

TEST_F(SaveWindowTest, ANameOfAnotherTypeIsSavedAsAPdf) {
    wMain& window = open(writePlain(1));
    // The suffix is added, not exchanged: "brief.txt" becomes "brief.txt.pdf", and the window
    // takes the name that was really written.
    answer = {1, dir.filePath("brief.txt"), kSaveFilterNone};
    EXPECT_TRUE(window.SaveDoc());
    EXPECT_EQ(window.TheSourceFile(), dir.filePath("brief.txt.pdf"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("brief.txt.pdf")));
}

TEST_F(SaveWindowTest, SavingOverTheSourceTwiceKeepsOneStampPerPlacedStamp) {
    const QString source = writePlain(2);
    wMain& window = open(source);
    stampPage(window, 1);
    // Both saves go to the source itself, so the second one starts from a file that already has
    // the first stamp in it.
    answer = {1, source, kSaveFilterNone};
    ASSERT_TRUE(window.SaveDoc());
    stampPage(window, 2);
    ASSERT_TRUE(window.SaveDoc());
    // The same drawing on each page: the first save's stamp is not drawn
    // again over the saved file.
    const auto first = fixtures::PdfPageXObjectNames(source, 0).size();
    // Without this check the comparison below would also pass when neither page had a stamp, as 0
    // equals 0.
    EXPECT_GT(first, 0u);
    // A first stamp drawn again by the second save would give page 1 more names than page 2, which
    // was stamped only once.
    EXPECT_EQ(fixtures::PdfPageXObjectNames(source, 1).size(), first);
    EXPECT_EQ(fixtures::ReadPdfStructure(source).pages, 2);
}

TEST_F(SaveWindowTest, ASilentSaveWritesItsDestinationWithoutAPanel) {
    wMain& window = open(writePlain(1));
    stampPage(window, 1);
    const QString target = dir.filePath("silent.pdf");
    // The first argument asks for silence and the second gives the destination that the panel
    // would otherwise supply; `answer` is left unset because it must not be read.
    EXPECT_TRUE(window.SaveDoc(true, target));
    EXPECT_TRUE(panels.isEmpty());
    EXPECT_EQ(window.TheSourceFile(), target);
    EXPECT_FALSE(window.DocIsModified());
}

TEST_F(SaveWindowTest, PagesDroppedFromAnotherFileBringTheirFilledFields) {
    const QString source = writePlain(2);
    ASSERT_TRUE(fixtures::AddPdfFixtureTextField(source, 0, "client", "Dupont"));
    const QString dropped = writePlain(1);
    ASSERT_TRUE(fixtures::AddPdfFixtureTextField(dropped, 0, "court", "Paris"));
    wMain& window = open(source);
    ASSERT_TRUE(window.doc().insertFile(dropped, 1, {}).ok);
    stampPage(window, 2);
    answer = {1, dir.filePath("merged.pdf"), kSaveFilterNone};
    ASSERT_TRUE(window.SaveDoc());
    // One field was filled in each file before the merge, so both values must come back as
    // "name=value", and the field count below must be 2.
    EXPECT_EQ(fixtures::ReadPdfFixtureFields(dir.filePath("merged.pdf")),
              (std::vector<QString>{"client=Dupont", "court=Paris"}));
    EXPECT_EQ(fixtures::ReadPdfFixtureFormFieldCount(dir.filePath("merged.pdf")), 2);
}

// A document whose page tree lists a page twice and holds a page that cannot
// be read opens with every entry, tells which pages are empty stand-ins, and
// is saved with every page stamped with its own stamp; pages recovered from
// the object streams of a file that lost its end open without a word.
TEST_F(SaveWindowTest, EveryPageTheReadersCountIsShownStampedAndSaved) {
    // `pages` counts the entries of the page tree, repeated and unreadable ones included, and
    // `messages` is the full list expected on opening.
    const struct {
        const char* name;
        QByteArray bytes;
        int pages;
        QStringList messages;
    } cases[] = {
        {"repeated and unreadable",
         pdftest::RepeatedAndUnreadable().pdf.bytes(),
         4,
         {"Page 2 could not be read; an empty page stands in its place."}},
        {"two unreadable",
         [] {
             // Objects are numbered in the order they are added: 1 is the catalog, 2 the page
             // tree, 3 the only page. The tree lists 3, 4, 3, 5, and objects 4 and 5 are never
             // added, so entries 2 and 4 are the unreadable ones named in the message.
             pdftest::RawPdf pdf;
             pdf.add("<< /Type /Catalog /Pages 2 0 R >>");
             pdf.add("<< /Type /Pages /Kids [3 0 R 4 0 R 3 0 R 5 0 R] /Count 4 >>");
             pdf.add(pdftest::RawPdf::Page(2));
             return pdf.bytes();
         }(),
         4,
         {"Pages 2, 4 could not be read; empty pages stand in their place."}},
        {"object streams, trailer lost",
         pdftest::ThreeBarPagesTrailerLost({1, 2, 3, 5, 7}, true),
         3,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The running number gives each source and each saved file a name of its own within the
        // test folder.
        const QString source = dir.filePath(QStringLiteral("%1.pdf").arg(files++));
        ASSERT_TRUE(pdftest::WriteBytes(source, c.bytes));
        app.messages.clear();
        wMain& window = open(source);
        EXPECT_EQ(app.messages, c.messages);
        ASSERT_EQ(window.doc().pageCount(), c.pages);
        // stampPage takes page numbers from 1, as the page field does, while stamps() takes
        // indexes from 0. Exactly one stamp per entry shows that entries sharing one page object
        // still keep separate stamp lists.
        for (int page = 1; page <= c.pages; ++page)
            stampPage(window, page);
        for (int page = 0; page < c.pages; ++page)
            EXPECT_EQ(stamps(window, page).ThePictures.size(), 1u) << page;
        const QString target = dir.filePath(QStringLiteral("saved%1.pdf").arg(files++));
        answer = {1, target, kSaveFilterNone};
        ASSERT_TRUE(window.SaveDoc());
        EXPECT_EQ(fixtures::QpdfCheckFailure(target).toStdString(), "");
        // The preset's stamps are one solid block: every page draws it.
        const std::vector<std::vector<int>> pages = fixtures::PdfPagesXObjectNumbers(target);
        // Stops here on a wrong count, because front() on an empty vector is undefined.
        ASSERT_EQ(pages.size(), std::size_t(c.pages));
        // Equal object numbers mean that the pages refer to the same stored drawing instead of
        // each carrying a copy. The check after the loop rules out pages that are equal only
        // because they draw nothing.
        for (const std::vector<int>& page : pages)
            EXPECT_EQ(page, pages.front());
        EXPECT_FALSE(pages.front().empty());
    }
}

// ChoiceFromAnswer works on its arguments alone, so no window or hook is needed.
TEST(SavePanelChoice, TheChosenRowNamesItsFilterAndNoneNamesNone) {
    const std::vector<platform::PdfFilter> filters = {
        {platform::PdfFilterKind::GrayTone, {}}, {platform::PdfFilterKind::ReduceFileSize, {}}};
    const auto none =
        NSPAnelModule::ChoiceFromAnswer({1, "/a/b.pdf", kSaveFilterNone}, filters, {});
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->filter);
    // The tag is an index into `filters`, so 1 picks the second entry, ReduceFileSize. The
    // upper-case ".PDF" is accepted as it is and gets no second suffix.
    const auto second = NSPAnelModule::ChoiceFromAnswer({1, "/a/b.PDF", 1}, filters, {});
    ASSERT_TRUE(second && second->filter);
    EXPECT_EQ(second->filter->kind(), platform::PdfFilterKind::ReduceFileSize);
    EXPECT_EQ(second->file, QStringLiteral("/a/b.PDF"));
    // Tag 5 lies past the two filters: the choice still holds, but without a filter.
    EXPECT_FALSE(NSPAnelModule::ChoiceFromAnswer({1, "/a/b.pdf", 5}, filters, {})->filter);
}

TEST_F(SaveWindowTest, ThePanelHoldsTheFilterRowAndOnlyPdfFiles) {
    const std::vector<DocumentSaveFilterChoice> rows = {
        {kSaveFilterNone, "None"}, {kSaveFilterSeparator, {}}, {0, "Gray Tone"}};
    std::unique_ptr<QFileDialog> panel(
        NSPAnelModule::MakeSavePanel(nullptr, dir.path(), "x.pdf", rows));
    EXPECT_EQ(panel->nameFilters(), QStringList{"PDF (*.pdf)"});
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("pdf"));
    auto* popup = panel->findChild<QComboBox*>(QStringLiteral("PopUpView"));
    ASSERT_NE(popup, nullptr);
    // A separator counts as an item of a QComboBox, so "Gray Tone" sits at index 2 while its tag
    // is 0. The filter must be read from the item data, not from the index.
    EXPECT_EQ(popup->count(), 3);
    EXPECT_EQ(popup->currentData().toInt(), kSaveFilterNone);
    EXPECT_EQ(popup->itemData(2).toInt(), 0);
    EXPECT_EQ(popup->geometry(), QRect(90, 40, 150, 20));
    auto* label = panel->findChild<QLabel*>(QStringLiteral("textview"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Quartz Filter : "));
}

// ---- Closing

TEST_F(SaveWindowTest, SaveOnCloseClosesOnlyOnceTheFileIsWritten) {
    // A QPointer turns null when the window is deleted, which lets the test tell a refused close
    // from a finished one.
    QPointer<wMain> window = &open(writePlain(2));
    stampPage(*window, 1);
    alertAnswer = AlertModule::kActionButton; // "Save..."
    answer = {0, {}, kSaveFilterNone};        // then the panel is cancelled
    EXPECT_FALSE(window->close());
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->DocIsModified());
    ASSERT_EQ(alerts.size(), 1);
    // The question as the system words it, its closing quote included.
    EXPECT_EQ(alerts[0],
              QStringLiteral("Do you want to save changes to this project before closing?\""));

    // The alert still answers "Save...", so this close goes through the panel and fails at the
    // write; the window must survive that just as it survived the cancel.
    answer = {1, "/nonexistent-folder/out.pdf", kSaveFilterNone}; // a write that fails
    EXPECT_FALSE(window->close());
    ASSERT_FALSE(window.isNull());

    const QString target = dir.filePath("closing.pdf");
    answer = {1, target, kSaveFilterNone};
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFileInfo::exists(target));
    // The deletion may come after close() has returned, so the test waits for it.
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
}

TEST_F(SaveWindowTest, AQuitStopsAtAWindowThatKeepsItsChanges) {
    QPointer<wMain> clean = &open(writePlain(1));
    QPointer<wMain> stamped = &open(writePlain(1));
    stampPage(*stamped, 1);
    alertAnswer = AlertModule::kCancelButton;
    // Cancel on the stamped window ends the whole quit. The test leaves open whether the unchanged
    // window has closed by then and checks only the one with something to lose.
    EXPECT_FALSE(wMain::CloseAllForQuit());
    ASSERT_FALSE(stamped.isNull());
    EXPECT_TRUE(stamped->isVisible());
    EXPECT_TRUE(stamped->DocIsModified());
    alertAnswer = AlertModule::kAlternateButton; // "Don't save"
    EXPECT_TRUE(wMain::CloseAllForQuit());
    EXPECT_TRUE(WaitUntil([&] { return clean.isNull() && stamped.isNull(); }));
}

TEST_F(SaveWindowTest, AWorkingWindowHidesWithItsChangesAndClosesOnAQuit) {
    QPointer<wMain> window = &open(writePlain(2));
    window->WorkingWindow = true;
    int reported = 0;
    // The callback has to see the window still modified, since the edits are hidden and not
    // dropped.
    window->DocListStatusChanged = [&](const wMain& w) {
        EXPECT_TRUE(w.DocIsModified());
        ++reported;
    };
    stampPage(*window, 1);
    alertAnswer = AlertModule::kCancelButton; // as "Don't save": the edits stay, hidden
    EXPECT_FALSE(window->close());
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->DocIsModified());
    EXPECT_EQ(reported, 1);
    // A quit asks again, naming the hidden document; Cancel stops the quit
    // and the stamps stay.
    alertExplanations.clear();
    EXPECT_FALSE(wMain::CloseAllForQuit());
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->DocIsModified());
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(alertExplanations.size(), 1);
    // The hidden window can't be seen, so the explanation has to carry the file name for the user
    // to know which document is meant.
    EXPECT_TRUE(alertExplanations.last().contains(QFileInfo(window->TheSourceFile()).fileName()))
        << alertExplanations.last().toStdString();
    // A save panel cancelled during the quit stops it as well.
    alertAnswer = AlertModule::kActionButton;
    answer = {0, {}, kSaveFilterNone};
    EXPECT_FALSE(wMain::CloseAllForQuit());
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->DocIsModified());
    alertAnswer = AlertModule::kAlternateButton; // "Don't save" lets the quit drop them
    EXPECT_TRUE(wMain::CloseAllForQuit());
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
}

TEST_F(SaveWindowTest, AWorkingWindowTheListRemovesClosesWithoutAQuestion) {
    QPointer<wMain> window = &open(writePlain(1));
    window->WorkingWindow = true;
    // This flag overrides the hide-and-keep behaviour of a working window: it closes for good,
    // unsaved stamp included, and no alert is raised.
    window->WorkingWindowCloseMe = true;
    stampPage(*window, 1);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(WaitUntil([&] { return window.isNull(); }));
}

} // namespace
