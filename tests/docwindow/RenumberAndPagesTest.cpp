// The commands over the stamps and pages of a window: Edit > Clear,
// renumbering one preset's stamps over a range through wReNumberStamps, and
// the page field with the focus given back to the page, the zoom control,
// the rotation of the page shown and each window's view mode.

#include "DocWindowTestSupport.h"

#include "common/ToolTimer.h"
#include "docwindow/wReNumberStamps.h"
#include "windowkit/wWait.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <cmath>

namespace {

using namespace dwtest;

class RenumberTest : public DocWindowTest {
protected:
    // A stamp of preset `presetId` appended to page `page`, at `left`.
    std::shared_ptr<CustomPic> place(wMain& window, int page, qint64 presetId, double left,
                                     qint64 group = 0) {
        auto stamp = std::make_shared<CustomPic>(8, 8);
        stamp->StampyId = presetId;
        stamp->TheRect = QRectF(left, 30, 40, 20);
        stamp->Multiple = group;
        stamp->TheCounter = -1;
        window.doc().addStamp(page, stamp);
        return stamp;
    }
    // The page's stamps as "preset:counter@left".
    QStringList describe(wMain& window, int page) {
        QStringList out;
        for (const auto& s : stamps(window, page).ThePictures)
            out << QString("%1:%2@%3").arg(s->StampyId).arg(s->TheCounter).arg(s->TheRect.left());
        return out;
    }
    // Runs the dialog with the fields given; the preset row of `presetId`.
    void renumber(wMain& window, qint64 presetId, const QString& from, const QString& to,
                  const QString& counter) {
        QPointer<wReNumberStamps> dialog = new wReNumberStamps(&window);
        dialog->show(); // as the menu command shows it
        dialog->PMStamps->setCurrentIndex(dialog->PMStamps->findData(presetId));
        dialog->TFFrom->setText(from);
        dialog->TFTo->setText(to);
        dialog->TFCounter->setText(counter);
        dialog->PBOk_Action();
        EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    }
};

TEST_F(RenumberTest, TheDialogOpensOnTheCurrentPresetAndTheWholeDocument) {
    AddPreset(8, QStringLiteral("Other"), 0x00C00000u);
    wMain& window = open(writePlain(12));
    window.LCounter->setText(QStringLiteral("25"));
    QPointer<wReNumberStamps> dialog = new wReNumberStamps(&window);
    ASSERT_EQ(dialog->PMStamps->count(), 2);
    EXPECT_EQ(dialog->PMStamps->itemText(0), QStringLiteral("Green"));
    EXPECT_EQ(dialog->PMStamps->itemText(1), QStringLiteral("Other"));
    EXPECT_EQ(dialog->PMStamps->currentData().toLongLong(), 7);
    EXPECT_EQ(dialog->TFFrom->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog->TFTo->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog->TFCounter->text(), QStringLiteral("25"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Re-Number  stamps..."));
    EXPECT_EQ(dialog->size(), QSize(600, 210));
    dialog->show();
    dialog->PBCancel_Action();
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    EXPECT_FALSE(window.DocIsModified());
}

TEST_F(RenumberTest, StampsOfThePresetAreMadeAfreshInPageAndListOrder) {
    AddPreset(8, QStringLiteral("Other"), 0x00C00000u);
    wMain& window = open(writePlain(3));
    place(window, 0, 7, 5);
    const auto a = place(window, 1, 7, 10, 4);
    place(window, 1, 8, 20);
    place(window, 1, 7, 30);
    place(window, 2, 7, 40);
    renumber(window, 7, "2.9", "3.5", "10");
    EXPECT_EQ(describe(window, 0), QStringList{"7:-1@5"}); // outside the range
    EXPECT_EQ(describe(window, 1), (QStringList{"8:-1@20", "7:10@10", "7:11@30"}));
    EXPECT_EQ(describe(window, 2), QStringList{"7:12@40"});
    const auto& made = stamps(window, 1).ThePictures[1];
    EXPECT_NE(made, a); // a new stamp, at the old one's place and size
    EXPECT_EQ(made->TheRect, a->TheRect);
    EXPECT_EQ(made->Multiple, 0);
    EXPECT_FALSE(made->Picture.isNull());
    EXPECT_TRUE(window.DocIsModified());
    // The preset counts automatically: its counter runs on after the last.
    EXPECT_EQ(preset->Counter, 13);
    EXPECT_EQ(app.Pref_Counter, 13);
    EXPECT_EQ(window.LCounter->text(), QStringLiteral("13"));
}

TEST_F(RenumberTest, TheRangeIsClippedToTheDocument) {
    struct Case {
        const char* from;
        const char* to;
        QStringList first, last;
        bool modified;
    };
    const Case cases[] = {
        {"0", "99", {"7:1@10"}, {"7:2@20"}, true},
        {"-5", "1", {"7:1@10"}, {"7:-1@20"}, true},
        {"3", "2", {"7:-1@10"}, {"7:-1@20"}, false},
        {"abc", "", {"7:-1@10"}, {"7:-1@20"}, false},
    };
    for (const Case& c : cases) {
        wMain& window = open(writePlain(2));
        place(window, 0, 7, 10);
        place(window, 1, 7, 20);
        renumber(window, 7, c.from, c.to, "1");
        EXPECT_EQ(describe(window, 0), c.first) << c.from << "-" << c.to;
        EXPECT_EQ(describe(window, 1), c.last) << c.from << "-" << c.to;
        EXPECT_EQ(window.DocIsModified(), c.modified) << c.from << "-" << c.to;
    }
}

TEST_F(RenumberTest, APresetIsChosenByItsIdentityNotItsName) {
    auto twin = AddPreset(9, QStringLiteral("Green"), 0x000000C0u); // same name as preset 7
    twin->CounterAutoIncrement = false;
    wMain& window = open(writePlain(1));
    place(window, 0, 7, 10);
    place(window, 0, 9, 20);
    renumber(window, 9, "1", "1", "50");
    EXPECT_EQ(describe(window, 0), (QStringList{"7:-1@10", "9:50@20"}));
    // Without automatic counting the preset keeps the last number given, and
    // the current preset's counter field is not touched.
    EXPECT_EQ(twin->Counter, 50);
    EXPECT_EQ(window.LCounter->text(), QStringLiteral("5"));
}

// The progress bar runs from the first page asked to the last, a step per
// stamp; a counting preset goes on after its last number, and the counter
// preference and the window's counter field keep the current preset's, the
// number its next stamp prints.
TEST_F(RenumberTest, TheProgressRunsOverThePagesAskedAndACountingPresetSetsTheCounter) {
    auto other = AddPreset(8, QStringLiteral("Other"), 0x00C00000u);
    other->CounterAutoIncrement = true;
    wMain& window = open(writePlain(4));
    place(window, 1, 8, 10);
    place(window, 2, 8, 20);
    QList<QPair<int, int>> bars; // value and maximum, as each page is shown
    QObject::connect(window.TFNumPage, &QLineEdit::textChanged, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* wait = qobject_cast<wWait*>(widget); wait && wait->isVisible())
                bars << qMakePair(wait->ProgressBar1()->value(), wait->ProgressBar1()->maximum());
        }
    });
    renumber(window, 8, "2", "3", "40");
    EXPECT_EQ(bars, (QList<QPair<int, int>>{{2, 3}, {3, 3}}));
    EXPECT_EQ(describe(window, 1), QStringList{"8:40@10"});
    EXPECT_EQ(describe(window, 2), QStringList{"8:41@20"});
    EXPECT_EQ(other->Counter, 42);
    EXPECT_EQ(app.Pref_Counter, 5);
    EXPECT_EQ(window.LCounter->text(), QStringLiteral("5"));
}

// Three numbers from one below the bound would print a sixteen-digit number:
// the renumbering is refused with the bound's own message before any stamp
// changes, and the dialog stays for another counter; at the bound's last
// number it goes through.
TEST_F(RenumberTest, ARenumberingThatWouldPassTheBoundChangesNoStamp) {
    wMain& window = open(writePlain(2));
    place(window, 0, 7, 10);
    place(window, 0, 7, 30);
    place(window, 1, 7, 20);
    QPointer<wReNumberStamps> dialog = new wReNumberStamps(&window);
    dialog->show();
    dialog->TFCounter->setText(QStringLiteral("999999999999998"));
    dialog->PBOk_Action();
    EXPECT_EQ(app.messages, QStringList{QStringLiteral(
                                "3 numbers from 999999999999998 would go past 999999999999999, the "
                                "highest number a stamp prints; no number was taken.")});
    EXPECT_EQ(describe(window, 0), (QStringList{"7:-1@10", "7:-1@30"}));
    EXPECT_EQ(describe(window, 1), QStringList{"7:-1@20"});
    EXPECT_FALSE(window.DocIsModified());
    EXPECT_EQ(preset->Counter, 5);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    dialog->TFCounter->setText(QStringLiteral("999999999999997"));
    dialog->PBOk_Action();
    EXPECT_TRUE(WaitUntil([&] { return dialog.isNull(); }));
    EXPECT_EQ(app.messages.size(), 1);
    EXPECT_EQ(describe(window, 1), QStringList{"7:999999999999999@20"});
    EXPECT_EQ(preset->Counter, 1000000000000000);
}

TEST_F(RenumberTest, WithoutAChosenPresetOkDoesNothing) {
    StampyModule_Shared::TheCurrentStamp.reset();
    wMain& window = open(writePlain(1));
    place(window, 0, 7, 10);
    QPointer<wReNumberStamps> dialog = new wReNumberStamps(&window);
    dialog->PMStamps->setCurrentIndex(-1);
    EXPECT_FALSE(dialog->PBOk->isEnabled());
    dialog->PBOk_Action();
    EXPECT_EQ(describe(window, 0), QStringList{"7:-1@10"});
    delete dialog.data();
}

TEST_F(RenumberTest, TheMenuItemNeedsTwoStampsAndOpensTheDialog) {
    wMain& window = open(writePlain(2));
    place(window, 0, 7, 10);
    window.Event_EnableMenuItems();
    EXPECT_FALSE(wMain::MenuItem(QStringLiteral("MenuReNumberStamps"))->isEnabled());
    place(window, 1, 7, 10);
    window.Event_EnableMenuItems();
    EXPECT_TRUE(wMain::MenuItem(QStringLiteral("MenuReNumberStamps"))->isEnabled());
    EXPECT_TRUE(window._MenuReNumberStamps_Action());
    auto* dialog = window.findChild<wReNumberStamps*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    dialog->PBCancel_Action();
}

// ---- Clear

TEST_F(RenumberTest, ClearRemovesTheSelectedStampsOfEveryPageUndoByUndo) {
    // The stamps all print one number, as the stamps of a preset that does
    // not count do.
    preset->CounterAutoIncrement = false;
    wMain& window = open(writePlain(3));
    const auto s0 = place(window, 0, 7, 0);
    place(window, 0, 7, 10);
    const auto s2 = place(window, 0, 7, 20);
    const auto t = place(window, 2, 7, 30);
    s0->IsSelected = s2->IsSelected = t->IsSelected = true;
    window.Event_EnableMenuItems();
    EXPECT_TRUE(wMain::MenuItem(QStringLiteral("EditClear"))->isEnabled());
    window.EditClear_Action();
    EXPECT_EQ(describe(window, 0), QStringList{"7:-1@10"});
    EXPECT_TRUE(stamps(window, 2).ThePictures.empty());
    EXPECT_TRUE(window.DocIsModified());
    EXPECT_FALSE(wMain::MenuItem(QStringLiteral("EditClear"))->isEnabled());
    for (int i = 0; i < 3; ++i)
        window._MenuEditUndo_Action();
    EXPECT_EQ(describe(window, 0), (QStringList{"7:-1@0", "7:-1@10", "7:-1@20"}));
    EXPECT_EQ(describe(window, 2), QStringList{"7:-1@30"});
}

// ---- The page field

TEST_F(RenumberTest, ThePageFieldGoesToTheNearestPageAndGivesTheFocusBack) {
    wMain& window = open(writePlain(5));
    CCVavUdo& view = *window.MyMacPdfCC();
    struct Case {
        const char* text;
        int shown; // page number
    };
    const Case cases[] = {{"3.9", 3}, {"3", 3}, {"99", 5}, {"0", 1}, {"abc", 1}, {"4x", 4}};
    for (const Case& c : cases) {
        window.TFNumPageChange(QLatin1String(c.text));
        EXPECT_EQ(view.CurrentPage() + 1, c.shown) << c.text;
        EXPECT_EQ(window.TFNumPage->text(), QString::number(c.shown)) << c.text;
    }
    window.TFNumPage->setFocus();
    window.TFNumPage->setText(QStringLiteral("2"));
    EXPECT_TRUE(window.TFNumPage_KeyDown(Qt::Key_Return));
    EXPECT_EQ(view.CurrentPage(), 1);
    EXPECT_EQ(window.TheToolTimer->ActionType, 1);
    EXPECT_TRUE(WaitUntil([&] { return window.focusWidget() == view.WinDisplayCanvas1; }));
    EXPECT_FALSE(window.TFNumPage_KeyDown(Qt::Key_Tab));
}

// The number typed is a page number, whatever the pages' labels; only
// Return and leaving the field apply it, not the keypad's Enter.
TEST_F(RenumberTest, ThePageFieldTakesPageNumbersAndAppliesOnReturnOrLeaving) {
    fixtures::PdfFixture fixture = fixtures::PdfFixtureOfPages(4, 300, 400);
    fixture.labels = {{0, 'r', {}, 1}, {2, 'D', {}, 1}}; // i, ii, 1, 2
    const QString path = dir.filePath(QStringLiteral("labelled.pdf"));
    ASSERT_TRUE(fixtures::WritePdfFixture(path, fixture));
    wMain& window = open(path);
    CCVavUdo& view = *window.MyMacPdfCC();
    struct Case {
        const char* text;
        int shown;
    };
    for (const Case& c : {Case{"1", 1}, Case{"3", 3}, Case{"2", 2}, Case{"ii", 1}}) {
        window.TFNumPageChange(QLatin1String(c.text));
        EXPECT_EQ(view.CurrentPage() + 1, c.shown) << c.text;
    }

    auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, QStringLiteral("\r"));
        QCoreApplication::sendEvent(window.TFNumPage, &event);
    };
    window.activateWindow();
    window.TFNumPage->setFocus();
    window.TFNumPage->setText(QStringLiteral("3"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(view.CurrentPage() + 1, 1) << "the keypad's Enter applies nothing";
    EXPECT_EQ(window.TFNumPage->text(), QStringLiteral("3"));
    press(Qt::Key_Return);
    EXPECT_EQ(view.CurrentPage() + 1, 3);
    // Leaving the field applies what it holds.
    window.TFNumPage->setFocus();
    window.TFNumPage->setText(QStringLiteral("4"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(window.TFNumPage, &out);
    EXPECT_EQ(view.CurrentPage() + 1, 4);
}

} // namespace

namespace {

using namespace dwtest;

TEST_F(DocWindowTest, TheZoomControlStepsByATenthWithinItsRange) {
    wMain& window = open(writePlain(1));
    CCVavUdo& view = *window.MyMacPdfCC();
    for (int i = 0; i < 24; ++i)
        window.CCZoom_Action(1);
    EXPECT_NEAR(view.ScaleFactor(), std::pow(1.1, 24), 1e-9);
    window.CCZoom_Action(1); // about 10.83: beyond the range, nothing changes
    EXPECT_NEAR(view.ScaleFactor(), std::pow(1.1, 24), 1e-9);
    window.CCZoom_Action(0); // a divider
    EXPECT_NEAR(view.ScaleFactor(), std::pow(1.1, 24), 1e-9);
    window.CCZoom_Action(2);
    EXPECT_EQ(view.ScaleFactor(), 1.0);
    for (int i = 0; i < 25; ++i)
        window.CCZoom_Action(3);
    EXPECT_NEAR(view.ScaleFactor(), std::pow(1.1, -24), 1e-9);
}

TEST_F(DocWindowTest, RotatingTurnsThePageShownAndMarksTheDocument) {
    wMain& window = open(writePlain(3));
    window.TFNumPageChange(QStringLiteral("2"));
    const int rotations[] = {90, 180, 270, 0};
    for (int expected : rotations) {
        window.CCPivoter_Action();
        EXPECT_EQ(window.doc().rotation(1), expected);
        EXPECT_EQ(window.doc().rotation(0), 0);
    }
    EXPECT_TRUE(window.DocIsModified());
}

} // namespace

namespace {

using namespace dwtest;

TEST_F(DocWindowTest, EachWindowKeepsItsViewModeAndMarksItWhenActivated) {
    wMain& first = open(writePlain(2));
    wMain& second = open(writePlain(2));
    EXPECT_TRUE(first._PresentationThumNail_Action());
    EXPECT_TRUE(second._PresentationTOC_Action());
    const auto checked = [] {
        QStringList marked;
        for (const char* item : {"PresentationContents", "PresentationThumNail", "PresentationTOC"})
            if (wMain::MenuItem(QLatin1String(item))->isChecked())
                marked << QLatin1String(item);
        return marked;
    };
    first.Event_Activate();
    EXPECT_EQ(checked(), QStringList{"PresentationThumNail"});
    second.Event_Activate();
    EXPECT_EQ(checked(), QStringList{"PresentationTOC"});
    // A new window opens in the mode of the preference, not the last chosen.
    app.Pref_ViewNumber = 0;
    wMain& third = open(writePlain(1));
    EXPECT_EQ(third.MyMacPdfCC()->ViewNumber, 0);
    EXPECT_EQ(first.MyMacPdfCC()->ViewNumber, 1);
}

} // namespace
