// The stamp-and-split window over a document window: its pieces from the
// groups of placed stamps, their numbering, the combined name, titles written
// back into the stamps, the output choices and the preferences, where it
// opens and how it follows its document window.

#include "../docwindow/DocWindowTestSupport.h"
#include "KeyInput.h"
#include "OutputBoxes.h"

#include "common/UT.h"
#include "controls/BevelButton.h"
#include "controls/CC1Button.h"
#include "tools/wStampSplit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace dwtest;

namespace {

// Puts a stamp-and-split window over a real document window. The document window reaches it only
// through two callbacks, one that shows or refreshes it and one that finds it, and openWired sets
// both as the program does. The split window is a child of the document window, so tests hold it
// by reference or by a guarded pointer and do not delete it.
class StampSplitTest : public DocWindowTest {
protected:
    void SetUp() override {
        DocWindowTest::SetUp();
        // These two are set before any window opens, because the split window takes its boxes from
        // the preferences. A test that needs other values changes them before it opens the window.
        app.Pref_UseStampCounter = false;
        app.Pref_GenerateDoc = true;
    }

    // A document window whose Index button opens the window, as in the
    // program.
    wMain& openWired(const QString& path) {
        // The callbacks are set after the window is open and the buttons are updated last, so that
        // their state is worked out with both callbacks in place. The first one captures the
        // fixture for its program object, which therefore has to outlive the window.
        wMain& window = open(path);
        window.ShowStampAndSplit = [this](wMain& caller, const StampGroups& groups) {
            wStampSplit::HandleStampAnSplitWIndow(app, caller, groups);
        };
        window.StampAndSplitWindow = [](const wMain& caller) -> QWidget* {
            return wStampSplit::MyStampAndSplitWindow(caller);
        };
        window.UpdateButtons();
        return window;
    }

    // Ten pages: a stamp on page 1, a group on pages 3 to 5, a stamp on page
    // 8; the stamp-and-split window open over it.
    wStampSplit& openTenPages(wMain*& document) {
        // The document window comes back through the reference parameter and the split window as
        // the result. The order is fixed: the stamps must be placed before the request, since the
        // pieces are made from the stamp groups handed over with it.
        wMain& window = openWired(writePlain(10));
        document = &window;
        stampThreeGroups(window);
        window.HandleStampAnSplitWIndow();
        wStampSplit* split = wStampSplit::MyStampAndSplitWindow(window);
        // A plain expectation is used because this function returns a value, and a fatal assertion
        // needs one that returns nothing.
        EXPECT_NE(split, nullptr);
        // Run by hand so that the boxes have taken their values from the preferences before the
        // test reads them.
        split->UpdateCB();
        return *split;
    }

    // Reads one column of the list from top to bottom; the pieces are the top-level items of a
    // tree without deeper levels being looked at.
    static QStringList Column(const wStampSplit& split, int column) {
        QStringList cells;
        for (int row = 0; row < split.LBTitle()->topLevelItemCount(); ++row)
            cells << split.LBTitle()->topLevelItem(row)->text(column);
        return cells;
    }
};

} // namespace

TEST_F(StampSplitTest, TenPagesGiveThreePiecesNumberedFromTheFirstNumberWithTitlesInTheStamps) {
    wMain* document = nullptr;
    wStampSplit& split = openTenPages(document);
    EXPECT_TRUE(split.isVisible());
    EXPECT_TRUE(split.windowFlags() & Qt::Tool);
    EXPECT_EQ(split.parentWidget(), document);
    EXPECT_EQ(split.windowTitle(), QStringLiteral("Split document according to the stamps"));
    // A piece starts at the first page of a stamp group and ends on the page before the next one.
    // The starts are 1, 3 and 8, so the ends are 2 and 7, and the last piece runs to page 10. The
    // group on pages 3 to 5 makes one piece and not three.
    EXPECT_EQ(Column(split, wStampSplit::ColFrom), (QStringList{"1", "3", "8"}));
    EXPECT_EQ(Column(split, wStampSplit::ColTo), (QStringList{"2", "7", "10"}));
    EXPECT_EQ(Column(split, wStampSplit::ColNumber), (QStringList{"1", "2", "3"}));

    // Changing the first number renumbers the list at once and also rebuilds the combined name,
    // from 5 up to 5 + 3 - 1 = 7.
    split.TFDocNumber()->setText(QStringLiteral("5"));
    EXPECT_EQ(Column(split, wStampSplit::ColNumber), (QStringList{"5", "6", "7"}));
    EXPECT_EQ(split.TFDocName()->text(), QStringLiteral("Documents n° 5 à 7"));

    // The flag is cleared here so that the check further down shows that writing titles into the
    // stamps does not mark the document as modified.
    document->setDocIsModified(false);
    const QStringList titles = {"Intro", "Body Part", "End.pdf"};
    for (int row = 0; row < 3; ++row)
        split.LBTitle()->topLevelItem(row)->setText(wStampSplit::ColTitle, titles[row]);
    // A title goes to the stamp on the first page of its piece. Pages count from 0 here, so the
    // pieces starting on pages 1, 3 and 8 are 0, 2 and 7. Index 3 is page 4, inside the group, and
    // its stamp gets no title.
    EXPECT_EQ(stamps(*document, 0).ThePictures.front()->TheDocTitle, QStringLiteral("Intro"));
    EXPECT_EQ(stamps(*document, 2).ThePictures.front()->TheDocTitle, QStringLiteral("Body Part"));
    EXPECT_EQ(stamps(*document, 7).ThePictures.front()->TheDocTitle, QStringLiteral("End.pdf"));
    EXPECT_TRUE(stamps(*document, 3).ThePictures.front()->TheDocTitle.isEmpty());
    EXPECT_FALSE(document->DocIsModified());
    // The next refill reads the titles back from the stamps.
    split.ComputeDocNumber();
    EXPECT_EQ(Column(split, wStampSplit::ColTitle), titles);
    EXPECT_EQ(Column(split, wStampSplit::ColNumber), (QStringList{"5", "6", "7"}));

    // The user's view of it: the first row on light grey, the second on
    // white, under the four headings.
    const QTreeWidget* list = split.LBTitle();
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("N°"));
    EXPECT_EQ(list->headerItem()->text(3), QStringLiteral("Title"));
    EXPECT_EQ(list->header()->sectionSize(0), 40);
    EXPECT_EQ(list->header()->sectionSize(1), 65);
    const QImage grab = split.grab().toImage();
    // The picture shows the whole window, so a point in the list's viewport is first mapped to the
    // window. It is then multiplied by the pixel ratio, because the picture is measured in device
    // pixels. Two pixels inside the left edge keeps the sample away from the text.
    const auto cellPixel = [&](int row) {
        const QRect cell = list->visualItemRect(list->topLevelItem(row));
        const QPoint inside =
            list->viewport()->mapTo(&split, QPoint(cell.left() + 2, cell.center().y()));
        return grab.pixel(inside * grab.devicePixelRatio());
    };
    EXPECT_TRUE(Near(cellPixel(0), qRgb(240, 240, 240), 6));
    EXPECT_TRUE(Near(cellPixel(1), qRgb(255, 255, 255), 6));
    // When this variable names a file, the picture is also saved there for a person to look at;
    // otherwise nothing is written.
    const QByteArray target = qgetenv("MQ_SCREENSHOT");
    if (!target.isEmpty()) {
        EXPECT_TRUE(grab.save(QString::fromLocal8Bit(target)));
    }
}

TEST_F(StampSplitTest, ATitleCellTakesNoCharacterThatAFileNameMustNotHold) {
    wMain* document = nullptr;
    wStampSplit& split = openTenPages(document);
    // The hand-off opened the last row's title for editing.
    auto* editor = split.LBTitle()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->clear();
    // Typed one key at a time.
    KeyInput::TypeText(*editor, QStringLiteral("Annex/3: \"final\" <v2>?"));
    EXPECT_EQ(editor->text(), QStringLiteral("Annex3 final v2"));
    EXPECT_TRUE(wStampSplit::IsFileNameCharacter(QLatin1Char('a')));
    // The no-break space and the tab are refused as well, although the plain space typed above was
    // accepted.
    for (const QChar c : QStringLiteral("/\\?%*:|\"<>\u00A0\t"))
        EXPECT_FALSE(wStampSplit::IsFileNameCharacter(c)) << int(c.unicode());
}

TEST_F(StampSplitTest, CounterModeShowsThePrefixAndFirstCounterOfEachPiece) {
    wMain& window = openWired(writePlain(4));
    window.TFPrefix->setText(QStringLiteral("A-"));
    // The counter starts at 4 and moves on with each stamp, so page 1 carries A-4 and page 3
    // carries A-5. With one stamp for each piece, these are the numbers the list has to show.
    typeCounter(window, QStringLiteral("4"));
    stampPage(window, 1);
    stampPage(window, 3);
    // The preference is set before the window is requested, since its box is filled from it.
    app.Pref_UseStampCounter = true;
    window.HandleStampAnSplitWIndow();
    wStampSplit& split = *wStampSplit::MyStampAndSplitWindow(window);
    split.UpdateCB();
    ASSERT_TRUE(split.CBUseStampCounter()->isChecked());
    // In counter mode the numbers come from the stamps, so the field for the first number has
    // nothing to set and is disabled.
    EXPECT_FALSE(split.TFDocNumber()->isEnabled());
    EXPECT_EQ(Column(split, wStampSplit::ColNumber), (QStringList{"A-4", "A-5"}));
    // Prefixed numbers are shown as they are in the combined name.
    EXPECT_EQ(split.TFDocName()->text(), QStringLiteral("Documents n° A-4 à A-5"));
    // Unticked, the numbering takes the typed first number.
    split.CBUseStampCounter()->setChecked(false);
    EXPECT_TRUE(split.TFDocNumber()->isEnabled());
    EXPECT_EQ(Column(split, wStampSplit::ColNumber), (QStringList{"1", "2"}));
    // An empty first number counts as 0, so the two pieces become 0 and 1.
    split.TFDocNumber()->setText(QString());
    EXPECT_EQ(Column(split, wStampSplit::ColNumber), (QStringList{"0", "1"}));
}

// The name is singular when first and last are the same number and otherwise gives the range. They
// are compared as numbers: "007" and "7" are equal, and the name shows 7 without the zeros. A
// prefixed value such as A-4 is no number and is kept as it is.
TEST_F(StampSplitTest, TheCombinedNameNamesOneDocumentOrARange) {
    const struct {
        const char* first;
        const char* last;
        const char* name;
    } cases[] = {{"7", "7", "Document n° 7"},
                 {"3", "5", "Documents n° 3 à 5"},
                 {"007", "7", "Document n° 7"},
                 {"12", "14", "Documents n° 12 à 14"},
                 {"A-4", "A-4", "Document n° A-4"}};
    for (const auto& c : cases)
        EXPECT_EQ(wStampSplit::CombinedName(c.first, c.last, QStringLiteral("Document")),
                  QString::fromUtf8(c.name))
            << c.first;
}

TEST_F(StampSplitTest, TheOutputBoxesEnableTheFieldsAndTheSaveButton) {
    wMain* document = nullptr;
    wStampSplit& split = openTenPages(document);
    // All four outputs are turned off first, so that the checks do not depend on what the
    // preferences held.
    for (QCheckBox* box :
         {split.CBGenerateAllFiles(), split.CBGenerateDoc(), split.CBBCP(), split.CBTxt()})
        box->setChecked(false);
    // With no output chosen there is nothing to save. The combined name belongs to its own box, so
    // its field is emptied as well as disabled.
    EXPECT_FALSE(split.bSave()->isEnabled());
    EXPECT_TRUE(split.TFDocName()->text().isEmpty());
    EXPECT_FALSE(split.TFDocName()->isEnabled());
    // Unticking the combined document keeps the numbering mode.
    EXPECT_FALSE(split.CBUseStampCounter()->isEnabled());
    EXPECT_FALSE(split.CBUseStampCounter()->isChecked());
    fixtures::ExpectSaveFollowsEachOutput(
        split.bSave(),
        {split.CBGenerateAllFiles(), split.CBGenerateDoc(), split.CBBCP(), split.CBTxt()});
    // The documents list's box enables its fields; the personalisation keeps
    // its value while disabled.
    split.CBBCP()->setChecked(true);
    // The box is ticked while it can be, then the documents list is turned off. The dependent
    // controls are disabled but not reset, so the tick is still there below.
    split.CBRTF()->setChecked(true);
    split.CBBCP()->setChecked(false);
    for (QWidget* control : std::initializer_list<QWidget*>{
             split.CBRTF(), split.TFAffaire(), split.TFNumDos(), split.TFJuridiction(),
             split.TFResponsable(), split.TFDestinataire(), split.TFDate()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(split.CBRTF()->isChecked());
    // Ticking the combined document again brings the name back, worked out anew from the pieces 1
    // to 3.
    split.CBGenerateDoc()->setChecked(true);
    EXPECT_EQ(split.TFDocName()->text(), QStringLiteral("Documents n° 1 à 3"));
    EXPECT_TRUE(split.CBUseStampCounter()->isEnabled());
    // Save with the folder dialog cancelled: nothing written, nothing said.
    app.messages.clear();
    int asked = 0;
    // This answers in place of the folder dialog and counts how often it is asked. An empty path
    // stands for a cancel: the window stays open, so the choices made in it are not lost.
    split.ChooseDestinationFolder = [&asked] {
        ++asked;
        return QString();
    };
    split.bSave()->click();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(app.messages.isEmpty());
    EXPECT_TRUE(split.isVisible());
}

TEST_F(StampSplitTest, TheOutputChoicesComeFromThePreferencesAndGoBackWhenItCloses) {
    // The five values are set before the window opens. They differ from one another, so a box that
    // took the wrong preference could show up.
    app.Pref_GenerateAllFiles = true;
    app.Pref_GenerateDoc = false;
    app.Pref_GenerateBCP = false;
    app.Pref_GenerateTxt = true;
    app.Pref_NumberPages = true;
    wMain* document = nullptr;
    wStampSplit& split = openTenPages(document);
    EXPECT_TRUE(split.CBGenerateAllFiles()->isChecked());
    EXPECT_FALSE(split.CBGenerateDoc()->isChecked());
    EXPECT_TRUE(split.CBTxt()->isChecked());
    EXPECT_TRUE(split.CBNumberPages()->isChecked());
    EXPECT_FALSE(split.TFDocName()->isEnabled());
    EXPECT_FALSE(split.TFDocNumber()->text().isEmpty());
    // CBBCP did not change: its fields keep their state as laid out.
    EXPECT_TRUE(split.CBRTF()->isEnabled());
    EXPECT_FALSE(split.TFDate()->text().isEmpty());
    // Disabled by hand, so that the check after closing shows the split window enabling it again.
    document->CCTampon->Enable(false);
    split.CBGenerateDoc()->setChecked(true);
    split.CBTxt()->setChecked(false);
    // The guarded pointer turns null when the window is deleted. After close() the plain reference
    // must not be used any more, so everything later goes through this pointer or a new lookup.
    QPointer<wStampSplit> closing(&split);
    split.close();
    // Closing writes the boxes back: the combined document goes from false to true, the text
    // output from true to false, and the untouched box keeps its value.
    EXPECT_TRUE(app.Pref_GenerateDoc);
    EXPECT_FALSE(app.Pref_GenerateTxt);
    EXPECT_TRUE(app.Pref_GenerateAllFiles);
    EXPECT_TRUE(document->CCTampon->isEnabled());
    // The lookup stops finding the window as soon as it is closed. The object itself may go only
    // later, when the event loop runs, which is why the next check waits.
    EXPECT_EQ(wStampSplit::MyStampAndSplitWindow(*document), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }));
    // The next request builds a new window with the first number back at 1.
    document->HandleStampAnSplitWIndow();
    wStampSplit* again = wStampSplit::MyStampAndSplitWindow(*document);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, closing.data());
    // The typed first number is not a preference, so it starts again at 1, while the output box
    // comes back as it was left.
    EXPECT_EQ(again->TFDocNumber()->text(), QStringLiteral("1"));
    EXPECT_TRUE(again->CBGenerateDoc()->isChecked());
}

TEST_F(StampSplitTest, TheWindowFollowsItsDocumentWindow) {
    wMain* document = nullptr;
    wStampSplit& split = openTenPages(document);
    QPointer<wStampSplit> watched(&split);
    split.CBTxt()->setChecked(true);
    // Closing the document window closes this one first, which gives its
    // choices to the preferences.
    document->setDocIsModified(false);
    QPointer<wMain> owner(document);
    document->close();
    // Read right after close() and before any waiting: the choices have to be stored during the
    // close itself, not when the objects are deleted later.
    EXPECT_TRUE(app.Pref_GenerateTxt);
    EXPECT_TRUE(WaitUntil([&] { return watched.isNull() && owner.isNull(); }));
}

TEST_F(StampSplitTest, AWorkingWindowThatHidesClosesItToo) {
    wMain* document = nullptr;
    wStampSplit& split = openTenPages(document);
    QPointer<wStampSplit> watched(&split);
    split.CBTxt()->setChecked(true);
    // With this flag close() hides the document window and keeps the object. The split window
    // therefore cannot count on being destroyed with its parent and has to go when the parent
    // hides.
    document->WorkingWindow = true;
    document->setDocIsModified(false);
    QPointer<wMain> owner(document);
    document->close();
    // The document list keeps its window, hidden; the stamp-and-split window
    // gives its choices to the preferences and goes.
    EXPECT_TRUE(app.Pref_GenerateTxt);
    EXPECT_TRUE(WaitUntil([&] { return watched.isNull(); }));
    ASSERT_FALSE(owner.isNull());
    EXPECT_FALSE(owner->isVisible());
    EXPECT_EQ(wStampSplit::MyStampAndSplitWindow(*owner), nullptr);
}

TEST_F(StampSplitTest, ARefreshWithoutShowingOnlyReachesAnOpenWindow) {
    wMain& window = openWired(writePlain(3));
    stampPage(window, 1);
    // The false argument asks for a refresh only. With no window open it must not create one, as
    // the lookup below shows.
    window.HandleStampAnSplitWIndow(false);
    EXPECT_EQ(wStampSplit::MyStampAndSplitWindow(window), nullptr);
    window.HandleStampAnSplitWIndow();
    wStampSplit* split = wStampSplit::MyStampAndSplitWindow(window);
    ASSERT_NE(split, nullptr);
    stampPage(window, 3);
    // The same call now reaches the open window, which rebuilds its pieces from the stamps: the
    // new stamp on page 3 adds a second piece.
    window.HandleStampAnSplitWIndow(false);
    EXPECT_EQ(Column(*split, wStampSplit::ColFrom), (QStringList{"1", "3"}));
}

TEST_F(StampSplitTest, ItOpensBesideTheDocumentWindowWhenThereIsRoomElseOverIt) {
    const QRect screen(0, 0, 1440, 900);
    // The document window ends at 100 + 693 = 793 and the split window starts 12 pixels further,
    // at 805. It then ends at 805 + 635 = 1440, exactly the screen's width. One pixel more in the
    // document window would bring it to 1441, so no place is given.
    EXPECT_EQ(wStampSplit::PlaceBeside(QRect(100, 50, 693, 600), QSize(635, 714), screen),
              std::optional<QPoint>(QPoint(805, 110)));
    EXPECT_EQ(wStampSplit::PlaceBeside(QRect(100, 50, 694, 600), QSize(635, 714), screen),
              std::nullopt);
}

TEST_F(StampSplitTest, ResizingMovesOnlyTheControlsTiedToTheRightEdge) {
    wMain* document = nullptr;
    wStampSplit& split = openTenPages(document);
    // The window goes from 635 to 520 pixels wide, 115 less. The list shrinks with it from 595 to
    // 480 and keeps 20 pixels on each side. The first number field stays at 141, and GroupBox2
    // keeps its 595 although it is now wider than the window.
    split.resize(520, 714);
    ASSERT_TRUE(WaitUntil([&] { return split.LBTitle()->width() == 480; }));
    EXPECT_EQ(split.TFDocNumber()->geometry().left(), 141);
    EXPECT_EQ(split.bSave()->geometry().left(), 380);
    EXPECT_EQ(split.TFDocName()->width(), 224);
    EXPECT_EQ(split.LBTitle()->width(), 480);
    EXPECT_EQ(split.CBUseStampCounter()->geometry().left(), 387);
    EXPECT_EQ(split.GroupBox2()->width(), 595);
    // Back at the full width, the list has its 595 pixels again. The lower height changes nothing:
    // the list still starts at 502 and is 170 high, below the visible part of the window.
    split.resize(635, 400);
    ASSERT_TRUE(WaitUntil([&] { return split.height() == 400; }));
    EXPECT_EQ(split.LBTitle()->geometry(), QRect(20, 502, 595, 170));
}

TEST_F(StampSplitTest, ClosingWhileATitleIsEditedDropsTheEdit) {
    wMain* document = nullptr;
    wStampSplit& split = openTenPages(document);
    // The hand-off opened the last row's title for editing.
    auto* editor = split.LBTitle()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Not kept"));
    QPointer<wStampSplit> closing(&split);
    split.close();
    EXPECT_TRUE(WaitUntil([&] { return closing.isNull(); }));
    // Index 7 is page 8, the first page of the last piece, where a finished edit would have stored
    // its title.
    EXPECT_TRUE(stamps(*document, 7).ThePictures.front()->TheDocTitle.isEmpty());
}

TEST_F(StampSplitTest, EscapeEndsATitleEditFirstThenClosesTheWindow) {
    wMain* document = nullptr;
    // Held by a guarded pointer because the last Escape may delete the window while the test is
    // still using it.
    QPointer<wStampSplit> split = &openTenPages(document);
    split->show();
    split->activateWindow();
    // The keys below need an active window, so the test stops here if it does not become one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(split));
    QTreeWidget& list = *split->LBTitle();
    const QString title = list.topLevelItem(0)->text(wStampSplit::ColTitle);
    // The hand-off left the last title open for editing; choosing the first
    // row ends that edit.
    list.setCurrentItem(list.topLevelItem(0), wStampSplit::ColTitle);
    list.editItem(list.topLevelItem(0), wStampSplit::ColTitle);
    // The editor is looked up by its cell. A search through the children could find the editor of
    // the last row, which may still be waiting to be deleted.
    auto* editor =
        qobject_cast<QLineEdit*>(list.indexWidget(list.model()->index(0, wStampSplit::ColTitle)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("typed"));
    // The editor gets the key first: it closes without storing "typed", and the window stays open.
    QTest::keyClick(editor, Qt::Key_Escape);
    ASSERT_FALSE(split.isNull());
    EXPECT_TRUE(split->isVisible());
    EXPECT_EQ(list.topLevelItem(0)->text(wStampSplit::ColTitle), title);
    // Escape with Shift is not taken as a request to close; only the plain key is.
    QTest::keyClick(&list, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_TRUE(split->isVisible());
    QTest::keyClick(&list, Qt::Key_Escape);
    // Both outcomes are allowed, since the window may be deleted already or only hidden and
    // waiting for it.
    EXPECT_TRUE(split.isNull() || !split->isVisible());
    EXPECT_EQ(wStampSplit::MyStampAndSplitWindow(*document), nullptr);
}
