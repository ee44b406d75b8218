// The page extraction window: what it shows when it opens, the rows model,
// editing cells (one click, Tab, page cells never left at 0), "Extract each
// page", the Extract button's rule, its look and size limits, Cancel, and the
// run from the Extract button.

#include "ExtractionFixture.h"
#include "KeyInput.h"

#include "controls/BevelButton.h"
#include "tools/ExtractionList.h"
#include "tools/wSplit.h"
#include "windowkit/BatchTiming.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

using namespace extraction;

namespace {

// Gives the page extraction tests a temporary folder and helpers that drive the window as a user
// would, with real clicks and keys. Make opens a window, Click opens a cell, Type fills it and
// ends the edit, and Editing then tells which cell is open. Type works on whatever has the
// keyboard focus, so the order of these calls matters.
class wSplitTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        BatchTiming::SetPausesTaken(false);
        ASSERT_TRUE(dir.isValid());
    }

    // Returns a window that is shown and active, because the cell editors get the keyboard focus
    // only in an active window. The page count is an argument, so a test that extracts nothing can
    // pass a path where it has written no document. The password is left empty. The caller owns
    // the window, which goes at the end of the test.
    std::unique_ptr<wSplit> Make(int pages, const QString& file = "/tmp/a b/source.pdf") {
        auto window = std::make_unique<wSplit>(app, file, QString(), pages);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return window;
    }

    // Reads one column from top to bottom, so that one comparison covers the row count and the
    // order as well as the texts.
    static QStringList Column(const wSplit& window, int column) {
        QStringList cells;
        for (int row = 0; row < window.LBDoc()->rowCount(); ++row)
            cells << window.LBDoc()->item(row, column)->text();
        return cells;
    }

    // The cell whose editor is open, as (row, column); (-1, -1) for none.
    static std::pair<int, int> Editing(const wSplit& window) {
        // Opening the next cell, or the same one again, may still be waiting in the event queue,
        // so the queue is run before the state is read.
        QApplication::processEvents();
        const auto* list = static_cast<const ExtractionList*>(window.LBDoc());
        if (!list->IsEditing())
            return {-1, -1};
        return {list->currentRow(), list->currentColumn()};
    }

    // Sends a real mouse click to the middle of the cell. visualRect gives coordinates of the
    // viewport, so the click has to go to the viewport and not to the table itself.
    static void Click(const wSplit& window, int row, int column) {
        QTableWidget* list = window.LBDoc();
        const QRect cell = list->visualRect(list->model()->index(row, column));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Types into the cell editor that has the focus and ends the edit with the given key.
    // Selecting the old text first makes the typed text replace it; an empty text sends no
    // character and so leaves the content as it is. The assertions end only this helper and not
    // the test that called it.
    static void Type(const wSplit& window, const QString& text, int key = Qt::Key_Tab) {
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        auto* line = qobject_cast<QLineEdit*>(editor);
        ASSERT_NE(line, nullptr);
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, static_cast<Qt::Key>(key));
        QApplication::processEvents();
        (void)window;
    }

    QTemporaryDir dir;
};

} // namespace

// The window opens with the smaller of the page count and two: 12 pages give 2 rows, 1 page gives
// 1, and 0 pages give none. The label uses the singular for exactly one page, so 0 reads "0
// Pages".
TEST_F(wSplitTest, OpensWithThePageCountAndAsManyRowsAsPagesUpToTwo) {
    const struct {
        int pages;
        QString label;
        QString number;
    } cases[] = {{12, "12 Pages", "2"}, {1, "1 Page", "1"}, {0, "0 Pages", "0"}};
    for (const auto& c : cases) {
        const auto window = Make(c.pages);
        EXPECT_EQ(window->windowTitle(), "Pages Extraction");
        EXPECT_TRUE(window->isModal());
        EXPECT_EQ(window->LPages()->text(), c.label);
        EXPECT_EQ(window->TFNumber()->text(), c.number);
        EXPECT_EQ(window->LBDoc()->rowCount(), c.number.toInt());
        EXPECT_FALSE(window->bExtract()->isEnabled());
        EXPECT_EQ(window->TFName()->toPlainText(), "/tmp/a b/source.pdf");
        EXPECT_EQ(window->TFName()->toolTip(), "/tmp/a b/source.pdf");
        EXPECT_TRUE(window->LDestiFolder()->text().isEmpty());
    }
    const auto window = Make(12);
    QHeaderView* header = window->LBDoc()->horizontalHeader();
    QStringList headings;
    for (int column = 0; column < 4; ++column)
        headings << window->LBDoc()->horizontalHeaderItem(column)->text();
    EXPECT_EQ(headings,
              (QStringList{"N°", "Document name ( without extension )", "from page", "to page"}));
    // The name column is two and a half times as wide as a page column. The margin of 3 pixels
    // leaves room for the rounding to whole pixels.
    EXPECT_NEAR(header->sectionSize(1), 2.5 * header->sectionSize(2), 3);
}

TEST_F(wSplitTest, TheRowsModelAppendsNumberedRowsAndRemovesFromTheEnd) {
    const auto window = Make(12);
    // The window opened with two rows, so asking for three appends one and numbers it on from the
    // others.
    window->LBDocUpdate(3);
    EXPECT_EQ(Column(*window, wSplit::ColNumber), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Column(*window, wSplit::ColName),
              (QStringList{"Document 1", "Document 2", "Document 3"}));
    EXPECT_EQ(Column(*window, wSplit::ColFrom), (QStringList{"", "", ""}));
    // A name typed by the user marks row 1. It has to survive growing to five rows and shrinking
    // back to three, which shows that rows are added and removed at the end and the others are not
    // rebuilt.
    window->LBDoc()->item(1, wSplit::ColName)->setText("Kept");
    window->TFNumber()->setText("5");
    // Setting the text from code does not emit editingFinished, so the signal that makes the rows
    // follow the field is emitted by hand.
    emit window->TFNumber()->editingFinished();
    EXPECT_EQ(window->LBDoc()->rowCount(), 5);
    window->LBDocUpdate(3);
    EXPECT_EQ(Column(*window, wSplit::ColName), (QStringList{"Document 1", "Kept", "Document 3"}));
    // Empty gives no rows; the field takes six digits, and every row it
    // asks for.
    window->TFNumber()->setText("");
    emit window->TFNumber()->editingFinished();
    EXPECT_EQ(window->LBDoc()->rowCount(), 0);
    EXPECT_TRUE(window->bExtract()->isEnabled());
    // The digits are sent as keys, and the seventh is refused. The edit is not finished here, so
    // no 123456 rows are built.
    QTest::keyClicks(window->TFNumber(), "1234567");
    EXPECT_EQ(window->TFNumber()->text(), "123456");
    window->TFNumber()->setText("12000");
    emit window->TFNumber()->editingFinished();
    EXPECT_EQ(window->LBDoc()->rowCount(), 12000);
    EXPECT_EQ(window->TFNumber()->text(), "12000");
    // Index 11999 holds the 12000th row: indexes start at 0 and the default names at 1.
    EXPECT_EQ(window->LBDoc()->item(11999, wSplit::ColName)->text(), "Document 12000");
}

// Each case sets one row and asks for the button's state. The name must not be empty, both page
// cells must be filled, the first page must be at least 1 and the last not before it. A single
// page such as 2 to 2 is a valid range. The range 7 to 99 passes in a document of 6 pages, so the
// rule does not compare with the page count.
TEST_F(wSplitTest, ExtractIsEnabledOnlyWhenEveryRowHasANameAndAnOrderedRange) {
    const struct {
        QString name, from, to;
        bool enabled;
    } cases[] = {
        {"A", "2", "2", true},  {"A", "3", "2", false}, {"A", "0", "2", false},
        {"A", "", "2", false},  {"A", "1", "", false},  {"", "1", "2", false},
        {"A", "7", "99", true},
    };
    const auto window = Make(6);
    window->LBDocUpdate(1);
    for (const auto& c : cases) {
        window->LBDoc()->item(0, wSplit::ColName)->setText(c.name);
        window->LBDoc()->item(0, wSplit::ColFrom)->setText(c.from);
        window->LBDoc()->item(0, wSplit::ColTo)->setText(c.to);
        // The cells were filled from code, so the rule is run by hand once all three have their
        // new text; between them the row is a mix of two cases.
        window->UpdateButtons();
        EXPECT_EQ(window->bExtract()->isEnabled(), c.enabled)
            << c.name.toStdString() << " " << c.from.toStdString() << "-" << c.to.toStdString();
    }
}

TEST_F(wSplitTest, ExtractEachPageGivesOneRowPerPageAndClearingItGoesBackToTwo) {
    const auto window = Make(4);
    // A name given before the box is ticked has to stay: only the added rows get default names.
    window->LBDoc()->item(0, wSplit::ColName)->setText("Intro");
    // Ticking sets the number field to the page count and gives each row its own page: with 4
    // pages, row 0 becomes 1 to 1 and row 3 becomes 4 to 4. The ranges are then all valid, which
    // enables Extract.
    window->CheckBox1()->click();
    EXPECT_EQ(window->TFNumber()->text(), "4");
    EXPECT_EQ(Column(*window, wSplit::ColName),
              (QStringList{"Intro", "Document 2", "Document 3", "Document 4"}));
    EXPECT_EQ(Column(*window, wSplit::ColFrom), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(Column(*window, wSplit::ColTo), (QStringList{"1", "2", "3", "4"}));
    EXPECT_TRUE(window->bExtract()->isEnabled());
    // Clearing the box takes rows off the end until two are left. Those two keep the ranges 1 to 1
    // and 2 to 2 that the tick gave them.
    window->CheckBox1()->click();
    EXPECT_EQ(window->TFNumber()->text(), "2");
    EXPECT_EQ(Column(*window, wSplit::ColFrom), (QStringList{"1", "2"}));
    EXPECT_EQ(Column(*window, wSplit::ColTo), (QStringList{"1", "2"}));

    // A document of one page goes back to one row and not two, by the same limit as at opening.
    const auto single = Make(1);
    single->CheckBox1()->click();
    single->CheckBox1()->click();
    EXPECT_EQ(single->LBDoc()->rowCount(), 1);
}

TEST_F(wSplitTest, OneClickEditsACellAndTabGoesOnToTheNextRowsName) {
    const auto window = Make(6);
    window->activateWindow();
    // The number column is not for editing: a click there opens nothing.
    Click(*window, 0, wSplit::ColNumber);
    EXPECT_EQ(Editing(*window), std::make_pair(-1, -1));
    Click(*window, 0, wSplit::ColName);
    EXPECT_EQ(Editing(*window), std::make_pair(0, int(wSplit::ColName)));
    // Each Tab closes the cell and opens the next: name, first page, last page, then the name of
    // the row below, passing over the number column.
    Type(*window, "Intro");
    EXPECT_EQ(Editing(*window), std::make_pair(0, int(wSplit::ColFrom)));
    Type(*window, "1");
    EXPECT_EQ(Editing(*window), std::make_pair(0, int(wSplit::ColTo)));
    Type(*window, "2");
    EXPECT_EQ(Editing(*window), std::make_pair(1, int(wSplit::ColName)));
    Type(*window, "Rest");
    Type(*window, "3");
    // The sixth digit is refused and the cell keeps 12345. The range 3 to 12345 is in order, so
    // Extract is enabled below, although the document has only 6 pages.
    Type(*window, "123456");
    // The last cell of the last row: Tab opens no other cell.
    EXPECT_EQ(Editing(*window), std::make_pair(-1, -1));
    EXPECT_EQ(Column(*window, wSplit::ColName), (QStringList{"Intro", "Rest"}));
    // A page cell takes five digits at most.
    EXPECT_EQ(Column(*window, wSplit::ColTo), (QStringList{"2", "12345"}));
    EXPECT_TRUE(window->bExtract()->isEnabled());
}

TEST_F(wSplitTest, APageCellLeftEmptyOrAtZeroIsOpenedAgain) {
    const auto window = Make(6);
    window->activateWindow();
    // Both inputs end the same way: the cell is open again and its text is empty. A typed 0 is
    // thus not stored.
    for (const QString& typed : {QStringLiteral("0"), QString()}) {
        Click(*window, 1, wSplit::ColFrom);
        Type(*window, typed, Qt::Key_Return);
        EXPECT_EQ(Editing(*window), std::make_pair(1, int(wSplit::ColFrom)));
        EXPECT_TRUE(window->LBDoc()->item(1, wSplit::ColFrom)->text().isEmpty());
    }
    // The editor is still open from the last pass, so the page goes in without another click. A
    // valid number ended with Return closes the cell and, unlike Tab, opens no other.
    Type(*window, "7", Qt::Key_Return);
    EXPECT_EQ(Editing(*window), std::make_pair(-1, -1));
    EXPECT_EQ(window->LBDoc()->item(1, wSplit::ColFrom)->text(), "7");
}

TEST_F(wSplitTest, FocusByTheKeyboardEditsTheFirstNameRowsAlternateAndTheWindowResizes) {
    const auto window = Make(6);
    window->activateWindow();
    // The focus is put on the box before the list, so that one Tab brings the keyboard into the
    // list and opens the first name.
    window->CheckBox1()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window->CheckBox1(), Qt::Key_Tab);
    EXPECT_EQ(Editing(*window), std::make_pair(0, int(wSplit::ColName)));
    // The open editor would be in the picture taken below, so it is closed first.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    window->LBDoc()->clearSelection();
    // A current or selected cell can be painted in colours of its own, so both are cleared before
    // the row colours are sampled.
    window->LBDoc()->setCurrentItem(nullptr);
    QApplication::processEvents();
    const QImage grab = window->LBDoc()->viewport()->grab().toImage();
    const QRect first = window->LBDoc()->visualRect(window->LBDoc()->model()->index(0, 0));
    const QRect second = window->LBDoc()->visualRect(window->LBDoc()->model()->index(1, 0));
    // The sample lies two pixels inside the right edge of the number column, away from the digit
    // and from the cell's border. The first row is grey and the second white.
    EXPECT_EQ(grab.pixelColor(first.right() - 2, first.center().y()), QColor(240, 240, 240));
    EXPECT_EQ(grab.pixelColor(second.right() - 2, second.center().y()), QColor(Qt::white));

    EXPECT_EQ(window->minimumSize(), QSize(500, 300));
    EXPECT_EQ(window->maximumSize(), QSize(2000, 1000));
    window->resize(800, 600);
    QApplication::processEvents();
    ASSERT_EQ(window->size(), QSize(800, 600));
    // At 800 by 600 the list keeps 20 pixels on both sides: 800 - 20 - 20 = 760. Extract ends at
    // 680 + 100 = 780 and 558 + 22 = 580, so 20 pixels from the right and the bottom. Cancel ends
    // at 656, 24 pixels before Extract.
    EXPECT_EQ(window->LBDoc()->geometry(), QRect(20, 107, 760, 435));
    EXPECT_EQ(window->bExtract()->geometry(), QRect(680, 558, 100, 22));
    EXPECT_EQ(window->BtnCancel()->geometry(), QRect(556, 558, 100, 22));
    EXPECT_EQ(window->TFName()->width(), 600);
}

TEST_F(wSplitTest, CancelAndACancelledFolderDialogWriteNothing) {
    const auto window = Make(6);
    window->BtnCancel()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Rejected);

    const auto extract = Make(6);
    // Ticking the box fills valid rows. Without them Extract would stay disabled, and a click on a
    // disabled button does nothing.
    extract->CheckBox1()->click();
    bool asked = false;
    // This answers in place of the folder dialog, and an empty path stands for a cancelled one.
    // The window then closes as rejected and shows no message.
    extract->ChooseDestinationFolder = [&] {
        asked = true;
        return QString();
    };
    extract->bExtract()->click();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(extract->isVisible());
    EXPECT_EQ(extract->result(), QDialog::Rejected);
    EXPECT_TRUE(app.messages.isEmpty());
}

TEST_F(wSplitTest, ExtractWritesEachRowIntoTheChosenFolderAndCloses) {
    const QString source = dir.filePath("source.pdf");
    ASSERT_TRUE(WriteSource(source));
    const QString out = dir.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    // Built directly and not through Make, because this source goes with a password and Make
    // passes an empty one.
    auto window = std::make_unique<wSplit>(app, source, kPassword, 6);
    window->show();
    window->CheckBox1()->click();
    // The names follow the rows, so p4 belongs to row 3, whose range is page 4. The text check
    // below relies on this link between name and page.
    for (int row = 0; row < 6; ++row)
        window->LBDoc()->item(row, wSplit::ColName)->setText(QStringLiteral("p%1").arg(row + 1));
    window->ChooseDestinationFolder = [&] { return out; };
    window->bExtract()->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->LDestiFolder()->text(), out);
    EXPECT_EQ(FilesIn(out),
              (QStringList{"p1.pdf", "p2.pdf", "p3.pdf", "p4.pdf", "p5.pdf", "p6.pdf"}));
    EXPECT_TRUE(PdfText(QDir(out).filePath("p4.pdf")).contains("Page 4"));
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
    // The progress window closed.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each page its own file, for a document with more pages than a list of four
// digits could hold.
TEST_F(wSplitTest, ExtractEachPageOfATenThousandPageDocumentWritesTenThousandFiles) {
    constexpr int kPages = 10000;
    const QString source = dir.filePath("long.pdf");
    ASSERT_TRUE(fixtures::WritePdfFixture(source, fixtures::PdfFixtureOfPages(kPages, 20, 20)));
    // The files go to memory where the machine has a folder there: ten
    // thousand syncs to a disk would only measure the disk.
    const QString memory = QStringLiteral("/dev/shm");
    // The X letters are replaced to give a name not yet in use, and the folder is removed with its
    // files when the object goes. Where the memory folder is missing, isWritable is false and the
    // test's own folder is used.
    QTemporaryDir outDir(QFileInfo(memory).isWritable() ? memory + "/marquillo-XXXXXX"
                                                        : dir.filePath("out-XXXXXX"));
    ASSERT_TRUE(outDir.isValid());
    const QString out = outDir.path();
    auto window = std::make_unique<wSplit>(app, source, QString(), kPages);
    window->show();
    // One click has to build all the rows; the number field and the list must agree on 10000
    // before the run is started.
    window->CheckBox1()->click();
    EXPECT_EQ(window->TFNumber()->text(), "10000");
    ASSERT_EQ(window->LBDoc()->rowCount(), kPages);
    EXPECT_EQ(window->LBDoc()->item(kPages - 1, wSplit::ColFrom)->text(), "10000");
    EXPECT_TRUE(window->bExtract()->isEnabled());
    window->ChooseDestinationFolder = [&] { return out; };
    window->bExtract()->click();
    // No name was typed, so the files carry the default names. Having as many files as pages shows
    // that no name was used twice and no row was left out.
    const QStringList files = FilesIn(out);
    EXPECT_EQ(files.size(), kPages);
    EXPECT_TRUE(files.contains("Document 10000.pdf"));
    EXPECT_TRUE(app.messages.isEmpty()) << app.messages.join('\n').toStdString();
}
