// Showing presets in the stamp editor: nothing shown is written back, the
// odd values show as they are, the preview is composed once per load, and
// the editor's lifecycle saves and records the preset in use.

#include "KeyInput.h"
#include "StampEditorFixture.h"

#include "common/Strings.h"
#include "engine/Marquillo.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "stampeditor/CCScroll.h"
#include "stampeditor/CanvasScroller.h"
#include "stampeditor/DateTimeButton.h"
#include "stampeditor/RoundStampHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <QTextEdit>

#include <functional>

namespace {

// Every column of a preset's row, as stored.
QStringList Row(ProgramState& app, qint64 id) {
    auto rows = app.ZRDB->SQLSelect(QStringLiteral("select * from Stamps where Id = ?"), {id});
    QStringList values;
    // RowSet numbers its columns from 1, so the last one is FieldCount() itself.
    for (int i = 1; i <= rows->FieldCount(); ++i) {
        const QVariant value = rows->Value(i);
        // The type name is part of the text, so a number written back as a string differs even
        // with the same digits. The hex form makes each byte visible in a failure: the digits 15
        // become 3135.
        values << rows->FieldName(i) + QLatin1Char('=') + value.typeName() + QLatin1Char(':') +
                      QString::fromLatin1(value.toByteArray().toHex());
    }
    return values;
}

// Gives the top row of the first selected range, or -1 with nothing selected, so it suits a
// selection of one row.
int SelectedRow(const QTableWidget* list) {
    const auto ranges = list->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

} // namespace

TEST_F(StampEditorTest, OddPresetIsShownAsItIsAndNeverRewritten) {
    ASSERT_TRUE(StampyModule_Shared::DeleteAllStampsFromTable(app));
    auto odd = MakePreset(QStringLiteral("Odd"), 0, QStringLiteral("Lettre US"));
    // Values that the editor's pop-ups cannot be counted on to offer. The position, 9, lies
    // outside the five entries of PmPosition, so that pop-up shows no entry, index -1, while the
    // size and the font show the stored text itself.
    odd->TextSize = 15;
    odd->TextFont = QStringLiteral("No Such Family Qzx");
    odd->TextDiagonal = true;
    odd->PictureBk = false;
    odd->DocListPositionInd = 9;
    const qint64 oddId = Store(*odd);
    auto other = MakePreset(QStringLiteral("Other"), 1);
    Store(*other);
    // Taken before the library is reloaded and the editor opened, so the comparison at the end
    // covers a rewrite by either.
    const QStringList before = Row(app, oddId);
    Reload();
    // The editor opens on the preset whose ID this preference holds.
    app.Pref_StampyToUseID = oddId;

    wStamps& editor = Editor();
    EXPECT_EQ(editor.PMSize->currentText(), QStringLiteral("15"));
    EXPECT_EQ(editor.PMFont->currentText(), QStringLiteral("No Such Family Qzx"));
    EXPECT_EQ(editor.PMPicSize->currentText(), QStringLiteral("Lettre US"));
    EXPECT_EQ(editor.PmPosition->currentIndex(), -1);
    EXPECT_TRUE(editor.CBTextInDiagonal->isChecked());
    EXPECT_FALSE(editor.CBBackgroundPic->isChecked());
    // US Letter at 72 points to the inch: 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_EQ(StampySizesModule::TamponWidth, 612);
    EXPECT_EQ(StampySizesModule::TamponHeight, 792);

    // Leaving the odd preset and coming back loads it a second time, with its pop-ups changing on
    // the way. A handler that took those changes for the user's would overwrite the stored values,
    // which the save on deactivation would then put in the table.
    editor.LbStamp->selectRow(1);
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->StampyName, QStringLiteral("Other"));
    editor.LbStamp->selectRow(0);
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->ID, oddId);
    editor.Event_Deactivate();
    // The columns are joined one to a line as a std::string, which gtest prints readably when they
    // differ.
    EXPECT_EQ(Row(app, oddId).join(QLatin1Char('\n')).toStdString(),
              before.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(app.Pref_StampyToUseID, oddId);
}

TEST_F(StampEditorTest, ATextSizeThatPrintsNothingIsRepairedWhereverItIsRead) {
    // Zero and a negative size take the same path. Each is repaired to 11 in two separate places,
    // on reading the table and on showing the preset, so both are tried.
    for (const qint64 size : {qint64(0), qint64(-4)}) {
        // The last round's window goes first, so that the editor below opens anew on the preset
        // stored in this round.
        delete window.data();
        ASSERT_TRUE(StampyModule_Shared::DeleteAllStampsFromTable(app));
        auto preset = MakePreset(QStringLiteral("Tiny"), 0);
        preset->TextSize = size;
        const qint64 id = Store(*preset);
        Reload();
        // Read from the table...
        ASSERT_FALSE(StampyModule::TheStampies.empty());
        EXPECT_EQ(StampyModule::TheStampies.front()->TextSize, 11) << size;
        // ...and shown in the editor, from a preset already in memory.
        StampyModule::TheStampies.front()->TextSize = size;
        // Opening by ID makes sure that the editor shows the preset whose size was just spoiled in
        // memory.
        app.Pref_StampyToUseID = id;
        wStamps& editor = Editor();
        EXPECT_EQ(editor.PMSize->currentText(), QStringLiteral("11")) << size;
        // The repair goes into the preset as well as the pop-up; otherwise the field would show 11
        // while the stamp kept the bad size.
        EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->TextSize, 11) << size;
    }
}

TEST_F(StampEditorTest, LoadingComposesThePreviewOnce) {
    MakeLibrary(2);
    wStamps& editor = Editor();
    // Loading fills many fields, and a field that redrew on each change would push the count past
    // one. The count runs on through the test: opening makes it 1, activation 2 and choosing
    // another row 3.
    EXPECT_EQ(editor.PreviewCompositions, 1);
    editor.Event_Activate();
    EXPECT_EQ(editor.PreviewCompositions, 2);
    editor.LbStamp->selectRow(1);
    EXPECT_EQ(editor.PreviewCompositions, 3);
    // The clock renews the moment stamps print and the time shown, never the
    // preview.
    app.d = QDateTime(QDate(2001, 1, 1), QTime(1, 2, 3));
    // Called directly instead of waiting for the timer. The moment was set back to 2001 above, so
    // a later year proves that it was renewed.
    editor.TimerDate_Action();
    EXPECT_GT(app.d.date().year(), 2001);
    EXPECT_EQ(editor.PreviewCompositions, 3);
}

TEST_F(StampEditorTest, OpeningOnAnUnknownPresetShowsTheFirstAndDeactivationRecordsIt) {
    MakeLibrary(3);
    // No preset in the library has this ID, so the editor falls back to the first one. The
    // preference takes the ID of the preset shown when the editor is deactivated.
    app.Pref_StampyToUseID = 987654;
    wStamps& editor = Editor();
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp, StampyModule::TheStampies.front());
    EXPECT_EQ(editor.TFName->text(), QStringLiteral("P0"));
    EXPECT_EQ(SelectedRow(editor.LbStamp), 0);
    editor.Event_Deactivate();
    EXPECT_EQ(app.Pref_StampyToUseID, StampyModule::TheStampies.front()->ID);
}

TEST_F(StampEditorTest, EditsWriteIntoTheCurrentPresetAndDeactivationSavesThem) {
    MakeLibrary(2);
    wStamps& editor = Editor();
    editor.TFName->setText(QStringLiteral("Renamed"));
    // Typed as keystrokes, because the counter field ignores text set by the program; the other
    // fields here take setText.
    KeyInput::TypeOver(*editor.TFCounter, QStringLiteral("007"));
    // The fraction is cut off toward zero: -7.9 gives -7, not -8.
    editor.TFx->setText(QStringLiteral("-7.9"));
    editor.PMSize->setCurrentIndex(editor.PMSize->findText(QStringLiteral("96")));
    const Stampy& p = *StampyModule_Shared::TheCurrentStamp;
    EXPECT_EQ(p.StampyName, QStringLiteral("Renamed"));
    EXPECT_EQ(p.Counter, 7);
    EXPECT_EQ(p.DocListX, -7);
    EXPECT_EQ(p.TextSize, 96);
    // The list row follows the name while it is edited, before any save.
    EXPECT_EQ(editor.LbStamp->item(0, 2)->text(), QStringLiteral("Renamed"));
    editor.Event_Deactivate();
    // Reads the library from the table again, so the checks below see what was saved and not what
    // was in memory.
    Reload();
    EXPECT_EQ(StampyModule::TheStampies.front()->StampyName, QStringLiteral("Renamed"));
    EXPECT_EQ(StampyModule::TheStampies.front()->TextSize, 96);
}

TEST_F(StampEditorTest, SizePopupListsEveryBuiltInSizeThenCustomsThenCustom) {
    // Both sizes are made before the editor opens, so that its pop-up lists them when it is
    // filled.
    StampySizesModule::CreateCustomSize(QStringLiteral("Label"), 200, 80);
    StampySizesModule::CreateCustomSize(QStringLiteral("Card"), 300, 150);
    MakeLibrary(1);
    wStamps& editor = Editor();
    QStringList rows;
    for (int i = 0; i < editor.PMPicSize->count(); ++i)
        rows << editor.PMPicSize->itemText(i);
    // The built-in sizes take entries 0 to 7 and a blank one follows at 8. Label is then 9, Card
    // 10, another blank 11 and the custom command 12, which is why entry 10 below picks Card.
    EXPECT_EQ(rows.mid(0, 8), StampySizesModule::BuiltInSizeArray);
    EXPECT_EQ(rows.mid(8), (QStringList{"", "Label", "Card", "", Strings::kCustom()}));
    editor.PMPicSize->setCurrentIndex(10);
    EXPECT_EQ(StampySizesModule::TamponWidth, 300);
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->FinalPicSize, QStringLiteral("Card"));
    EXPECT_EQ(editor.LbStamp->item(0, 3)->text(), QStringLiteral("Card"));
}

TEST_F(StampEditorTest, PreviewShowsTheStampWithItsBorderAndText) {
    // Changed before the editor opens, so the first composition already uses these values.
    MakeLibrary(1);
    Stampy& p = *StampyModule::TheStampies.front();
    p.PicBorder = true;
    p.PicBorderColor = QStringLiteral("&h00FF0000");
    p.TheText = QStringLiteral("WWWW");
    p.TextSize = 30;
    wStamps& editor = Editor();
    const QImage preview = editor.CCScroll1->Canvas1()->ThePic;
    ASSERT_EQ(preview.size(), QSize(100, 100));
    // The middle of the left edge lies on the border. The colour string holds FF in the pair for
    // red and 00 for green and blue, so the pixel must be pure red.
    EXPECT_EQ(QColor(preview.pixel(0, 50)), QColor(Qt::red));
    int dark = 0;
    // The scan keeps two pixels away from the left, right and top edges. The border's red has a
    // gray value of 87 (255 x 11 / 32), which is below 100, so border pixels would be counted as
    // dark text.
    for (int y = 2; y < 40; ++y)
        for (int x = 2; x < 98; ++x)
            dark += qGray(preview.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);
    // A keystroke in the prefix field redraws with the new text.
    editor.TextArea1->setPlainText(QStringLiteral("<Counter>"));
    editor.TFPrefix->setText(QStringLiteral("No "));
    EXPECT_EQ(p.CounterPrefix, QStringLiteral("No "));
}

TEST_F(StampEditorTest, DiagonalTextRunsFromTopLeftToBottomRightInThePreview) {
    MakeLibrary(1);
    Stampy& p = *StampyModule::TheStampies.front();
    p.TheText = QStringLiteral("MMMMMMMM");
    p.TextDiagonal = true;
    p.TextDiagonalAutoAdjust = true;
    // Alignment 2 is centred, the value that the TextCenter button sets.
    p.TextAlignement = 2;
    wStamps& editor = Editor();
    const QImage preview = editor.CCScroll1->Canvas1()->ThePic;
    // Ink near the falling diagonal, none near the rising one's far corners.
    auto inkNear = [&](int cx, int cy) {
        // Counts dark pixels in a square of 13 by 13 around the point. The centre must lie at
        // least 6 pixels inside the image, as all four points used here do: the outermost squares
        // span 14 to 86 of 100.
        int ink = 0;
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 6; x <= cx + 6; ++x)
                ink += qGray(preview.pixel(x, y)) < 128;
        return ink;
    };
    EXPECT_GT(inkNear(25, 25), 0);
    EXPECT_GT(inkNear(75, 75), 0);
    // Text that ran the other way, from bottom left to top right, would leave ink at these two
    // points.
    EXPECT_EQ(inkNear(20, 80), 0);
    EXPECT_EQ(inkNear(80, 20), 0);
}

TEST_F(StampEditorTest, StyleAndAlignmentButtonsActAsTheirKinds) {
    MakeLibrary(1);
    wStamps& editor = Editor();
    const Stampy& p = *StampyModule_Shared::TheCurrentStamp;
    // Bold is a switch, so a second click turns it off again. The alignment buttons form a group:
    // one click unchecks the neighbour, and a second click on the checked button leaves it
    // checked.
    editor.BtnBold->click();
    EXPECT_TRUE(p.TextBold);
    // The text field takes on the style too, not only the preset.
    EXPECT_TRUE(editor.TextArea1->currentCharFormat().font().bold());
    editor.BtnBold->click();
    EXPECT_FALSE(p.TextBold);
    editor.TextRight->click();
    EXPECT_TRUE(editor.TextRight->isChecked());
    EXPECT_FALSE(editor.TextLeft->isChecked());
    EXPECT_EQ(p.TextAlignement, 3);
    editor.TextCenter->click();
    editor.TextCenter->click();
    EXPECT_TRUE(editor.TextCenter->isChecked());
    EXPECT_EQ(p.TextAlignement, 2);
}

TEST_F(StampEditorTest, DateAndTimeFormsChangeTheCaptionsAndThePreset) {
    MakeLibrary(1);
    // A fixed moment, a Tuesday afternoon, set before the editor opens so that the captions can be
    // compared with known text.
    app.d = QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9));
    wStamps& editor = Editor();
    // Setting the value alone stands for the choice in the menu; the action then writes it to the
    // preset and renews the caption.
    editor.BTDate->SetMenuValue(2);
    editor.BTDate_Action();
    EXPECT_EQ(editor.BTDate->text(), QStringLiteral("Tue, Mar 5, 2024"));
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->DateSetting, 2);
    editor.BTTime->SetMenuValue(1);
    editor.BTTime_Action();
    // 14:05:09 shown in the 12-hour form. Only the digits are compared, so the marker for the
    // afternoon may have any spelling; the 24-hour form does not contain this text.
    EXPECT_TRUE(editor.BTTime->text().contains(QStringLiteral("2:05:09")));
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->TimeSetting, 1);
}

TEST_F(StampEditorTest, TextAreaMenuOffersTheEditingCommandsOnly) {
    MakeLibrary(1);
    wStamps& editor = Editor();
    QMenu menu;
    EXPECT_TRUE(editor.TextArea1_ConstructContextualMenu(&menu));
    QStringList items;
    // Separators have no text to compare, so each is listed as a dash and its place is checked
    // too.
    for (QAction* action : menu.actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(items, (QStringList{"Cut", "Copy", "Paste", "-", "Select All"}));
    editor.TextArea1->setPlainText(QStringLiteral("abc"));
    QTextCursor cursor = editor.TextArea1->textCursor();
    cursor.setPosition(1);
    // Keeping the anchor at 1 while the caret moves to 2 selects the b, so cutting it leaves ac.
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    editor.TextArea1->setTextCursor(cursor);
    editor.TextArea1_ContextualMenuAction(QStringLiteral("Cut"));
    EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->TheText, QStringLiteral("ac"));
}

// The counter field writes the counter only when the user types in it: then
// it is the preset's counter and its preference, and the preset is saved
// with it, below the counter it replaces or not. A counter the program
// shows (a preset chosen, any text set) writes nothing.
TEST_F(StampEditorTest, TheCounterFieldWritesOnlyWhatIsTyped) {
    MakeLibrary(2);
    StampyModule::TheStampies[0]->Counter = 40;
    StampyModule::TheStampies[1]->Counter = 60;
    wStamps& editor = Editor();
    const struct {
        const char* typed;
        qint64 counter;
    } cases[] = {{"42", 42}, {"007", 7}, {"", 0}, {"3", 3}};
    // Each case types over the one before: 42 goes down to 7 and to 0 for an empty field, then up
    // to 3. The last value is the one that the checks below expect to stay.
    for (const auto& c : cases) {
        KeyInput::TypeOver(*editor.TFCounter, QLatin1String(c.typed));
        EXPECT_EQ(StampyModule_Shared::TheCurrentStamp->Counter, c.counter) << c.typed;
        EXPECT_EQ(app.Pref_Counter, c.counter) << c.typed;
    }
    const Stampy& first = *StampyModule::TheStampies[0];
    const Stampy& second = *StampyModule::TheStampies[1];
    const struct {
        const char* refresh;
        std::function<void()> run;
        const char* shown;
    } refreshes[] = {
        {"the other preset chosen", [&] { editor.LbStamp->selectRow(1); }, "60"},
        {"the first chosen again", [&] { editor.LbStamp->selectRow(0); }, "3"},
        {"any text set by the program", [&] { editor.TFCounter->setText("99"); }, "99"},
    };
    // The order counts: the second preset is chosen first, so that choosing the first again is a
    // real change of row. Both counters are checked after each step, since a wrong write could
    // land in either preset.
    for (const auto& r : refreshes) {
        r.run();
        EXPECT_EQ(editor.TFCounter->text(), QLatin1String(r.shown)) << r.refresh;
        EXPECT_EQ(first.Counter, 3) << r.refresh;
        EXPECT_EQ(second.Counter, 60) << r.refresh;
    }
    // The field still shows 99 here. Saving must take the counter from the preset, so 3 is what
    // comes back from the table.
    editor.Event_Deactivate();
    Reload();
    EXPECT_EQ(StampyModule::TheStampies[0]->Counter, 3);
    EXPECT_EQ(StampyModule::TheStampies[1]->Counter, 60);
}

TEST_F(StampEditorTest, PrefLoadShowsThePreferencesAndWritesNothing) {
    MakeLibrary(1);
    wStamps& editor = Editor();
    const Stampy before = *StampyModule_Shared::TheCurrentStamp;
    // Makes sure that Left is checked before the preferences ask for the centre, so that PrefLoad
    // has to uncheck it.
    editor.TextLeft->click();
    app.Pref_TextAlignement = 2;
    // Below the bound that TFReduction_LostFocus applies. PrefLoad shows the value as it is, so
    // the field must read 0 and not 1.
    app.Pref_PictureScale = 0;
    app.Pref_Counter = 77;
    app.Pref_TextSize = 15;
    app.Pref_TheText = QStringLiteral("from the preferences");
    editor.PrefLoad();
    EXPECT_TRUE(editor.TextCenter->isChecked());
    EXPECT_FALSE(editor.TextLeft->isChecked());
    EXPECT_EQ(editor.TFReduction->text(), QStringLiteral("0"));
    // The counter field shows what the next stamp prints, the preset's own
    // counter, whatever the preference holds.
    EXPECT_EQ(editor.TFCounter->text(), QString::number(before.Counter));
    EXPECT_EQ(editor.PMSize->currentText(), QStringLiteral("15"));
    EXPECT_EQ(editor.TextArea1->toPlainText(), QStringLiteral("from the preferences"));
    // The name belongs to the preset and stays in its field while the preferences fill the others.
    EXPECT_EQ(editor.TFName->text(), before.StampyName);
    const Stampy& after = *StampyModule_Shared::TheCurrentStamp;
    EXPECT_EQ(after.Counter, before.Counter);
    EXPECT_EQ(after.TheText, before.TheText);
    EXPECT_EQ(after.TextSize, before.TextSize);
}

TEST_F(StampEditorTest, SavingTriesEveryPresetAndReportsTheFirstFailureOnce) {
    MakeLibrary(3);
    wStamps& editor = Editor();
    // Without the table the save of each of the three presets fails, and the three failures must
    // give one message.
    ASSERT_TRUE(app.ZRDB->SQLExecute(QStringLiteral("drop table Stamps")));
    // Messages from before the save would be counted too.
    app.messages.clear();
    editor.Event_Deactivate();
    EXPECT_EQ(app.messages.size(), 1);
}

TEST_F(StampEditorTest, TheDesignerAsksAboutTheEditorWithoutMakingIt) {
    MakeLibrary(1);
    RoundStampHooks::RestoreDefaults();
    // Asking whether the editor is open must not create it, which the null pointer on the next
    // line shows.
    EXPECT_FALSE(RoundStampHooks::Editor().IsOpen());
    EXPECT_EQ(wStamps::existing(), nullptr);
    RoundStampHooks::Editor().Show(app, app);
    // Show made this window, not the fixture's Editor(), so the fixture's pointer is set here by
    // hand.
    window = wStamps::existing();
    ASSERT_TRUE(window);
    EXPECT_TRUE(RoundStampHooks::Editor().IsOpen());
    // Closed and asked for again at once, as "Use the picture" does, while
    // the closed window is still only marked for deletion.
    QPointer<wStamps> closed = window;
    RoundStampHooks::Editor().Close();
    EXPECT_FALSE(RoundStampHooks::Editor().IsOpen());
    RoundStampHooks::Editor().Show(app, app);
    // Carries out the pending deletions now, as no event loop runs in the test to do it. The null
    // receiver covers all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The QPointer turns null when its window is destroyed. The window opened by the second Show
    // must outlive that, and existing() must still return it.
    EXPECT_FALSE(closed);
    window = wStamps::existing();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(RoundStampHooks::Editor().IsOpen());
    // A closed editor deletes itself.
    RoundStampHooks::Editor().Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
    EXPECT_EQ(wStamps::existing(), nullptr);
}

TEST_F(StampEditorTest, AFreshWindowAfterClosingRebuildsItsPopupsOnce) {
    MakeLibrary(1);
    // The number of entries in the first window. A second window that filled its pop-up twice
    // would show a different count.
    const int families = Editor().PMFont->count();
    EXPECT_EQ(Editor().PMFont->itemText(0), QStringLiteral("System"));
    EXPECT_EQ(Editor().minimumSize(), QSize(64, 64));
    EXPECT_EQ(Editor().maximumSize(), QSize(2000, 1000));
    Editor().close();
    // Until this runs the closed window still exists, marked for deletion; Editor() below must
    // start from none.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window);
    wStamps& again = Editor();
    EXPECT_EQ(again.PMFont->count(), families);
    EXPECT_EQ(again.PmPosition->count(), 5);
    // Both flags must be on again in the new window, or it would not draw or react to a choice in
    // the list.
    EXPECT_TRUE(again.ShouldDraw);
    EXPECT_TRUE(again.RefreshLBStamps);
}

TEST_F(StampEditorTest, ActivationWithAPresetOutsideTheLibraryStillShowsIt) {
    MakeLibrary(2);
    wStamps& editor = Editor();
    auto orphan = MakePreset(QStringLiteral("Orphan"), 9);
    orphan->ID = 424242;
    // Made current after the editor has opened and without being put into TheStampies, so no row
    // can stand for it. The index then becomes -1 and no row stays selected, while the fields
    // still show the preset.
    StampyModule_Shared::TheCurrentStamp = orphan;
    editor.Event_Activate();
    EXPECT_EQ(editor.TheCurrentStampInd, -1);
    EXPECT_TRUE(editor.LbStamp->selectedRanges().isEmpty());
    EXPECT_EQ(editor.TFName->text(), QStringLiteral("Orphan"));
}
