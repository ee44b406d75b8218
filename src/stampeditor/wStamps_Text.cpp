// The stamp text: its size, font, colour, style, alignment and tags; the
// text area's menu; the date and time forms; the diagonal options.

#include "stampeditor/wStamps.h"

#include "common/General_Utilities.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/ColorCanvas.h"
#include "model/Stampy.h"
#include "stampeditor/DateTimeButton.h"
#include "stampeditor/TagInsertion.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QTextEdit>

#include <cmath>

void wStamps::PMSize_Change() {
    if (!Editing() || !Current())
        return;
    // The stored size is whole: "10.5" is kept as 10, and text that is not a number as 0. The text
    // area itself takes its size from the list.
    Current()->TextSize = static_cast<qint64>(std::trunc(PMSize->currentText().toDouble()));
    HandleTextStyle(BtnBold->isChecked());
}

void wStamps::PMFont_Change() {
    // An empty font name is ignored, so the preset keeps its font when no row is selected.
    if (!Editing() || !Current() || PMFont->currentText().isEmpty())
        return;
    Current()->TextFont = PMFont->currentText();
    HandleTextStyle(BtnBold->isChecked());
}

void wStamps::ColorPicker1_MouseDown() {
    if (!Editing() || !Current())
        return;
    Current()->TextColor = General_Utilities::ColorToString(ColorPicker1->MyColor);
    ApplyTextAreaStyle();
    DrawCanvas();
}

void wStamps::PMBalise_Change() {
    const int row = PMBalise->currentIndex();
    // The first two rows are not tags. Row 0 is also the one the list returns to after an
    // insertion.
    if (row < 2 || !Editing())
        return;
    const QString tag = QLatin1Char('<') + PMBalise->itemText(row) + QLatin1Char('>');
    const QTextCursor cursor = TextArea1->textCursor();
    // The selection is passed as a start and a length: from 5 to 8 it is 5 and 3. With nothing
    // selected the length is 0.
    const QString text =
        TagInsertion::Insert(TextArea1->toPlainText(), tag, cursor.selectionStart(),
                             cursor.selectionEnd() - cursor.selectionStart());
    {
        // The new text and its style are set with the handlers held back. The scope must close
        // before TextArea1_TextChange is called, since that method tests Editing() and would
        // otherwise neither store the text nor redraw.
        const LoadingScope loading(loading_);
        TextArea1->setPlainText(text.left(Stampy::kMaxTextLength));
        ApplyTextAreaStyle();
    }
    TextArea1_TextChange();
    // Signals are blocked so that returning to row 0 does not run this handler again. From row 0,
    // picking the same tag once more counts as a change.
    const QSignalBlocker blocker(PMBalise);
    PMBalise->setCurrentIndex(0);
}

void wStamps::BtnBold_Action() {
    if (Current())
        Current()->TextBold = BtnBold->isChecked();
    // The text area is restyled even without a preset; HandleTextStyle reads the buttons itself
    // and does not use its argument.
    HandleTextStyle(BtnBold->isChecked());
}

void wStamps::BtnItalic_Action() {
    if (Current())
        Current()->TextItalic = BtnItalic->isChecked();
    HandleTextStyle(BtnItalic->isChecked());
}

void wStamps::BtnUnderline_Action() {
    if (Current())
        Current()->TextUnderLine = BtnUnderline->isChecked();
    HandleTextStyle(BtnUnderline->isChecked());
}

// One of the three stays pressed: the button group releases the others.
void wStamps::SetTextAlignment(int alignment) {
    PressTextAlignment(alignment);
    {
        // The alignment changes the document's format, which can report a text change. The
        // handlers are held back so that the only redraw comes after the alignment is stored.
        const LoadingScope loading(loading_);
        ApplyTextAreaStyle();
    }
    if (Current())
        Current()->TextAlignement = alignment;
    DrawCanvas();
}

void wStamps::TextArea1_TextChange() {
    if (!Editing() || !Current())
        return;
    // Only the characters are stored here; font, colour and alignment live in the preset's own
    // fields.
    Current()->TheText = TextArea1->toPlainText();
    DrawCanvas();
}

bool wStamps::TextArea1_ConstructContextualMenu(QMenu* menu) {
    // The items are recognised later by their labels, so each label added here needs its match in
    // TextArea1_ContextualMenuAction.
    menu->addAction(Strings::kCut());
    menu->addAction(Strings::kCopy());
    menu->addAction(Strings::kPaste());
    menu->addSeparator();
    menu->addAction(Strings::kSelectAll());
    return true;
}

bool wStamps::TextArea1_ContextualMenuAction(const QString& item) {
    if (item == Strings::kCut())
        TextArea1->cut();
    else if (item == Strings::kCopy())
        TextArea1->copy();
    else if (item == Strings::kPaste())
        TextArea1->paste();
    else if (item == Strings::kSelectAll())
        TextArea1->selectAll();
    return false;
}

void wStamps::BTTime_Action() {
    // The caption is refreshed first because DrawCanvas uses the button's text as the stamp's
    // time.
    BTTime->MyRefresh(app_.d);
    if (Current())
        Current()->TimeSetting = BTTime->MenuValue();
    DrawCanvas();
}

void wStamps::BTDate_Action() {
    // The date caption likewise has to be current before DrawCanvas reads it.
    BTDateSet();
    if (Current())
        Current()->DateSetting = BTDate->MenuValue();
    DrawCanvas();
}

void wStamps::CBTextInDiagonal_Action() {
    if (!Editing() || !Current())
        return;
    Current()->TextDiagonal = CBTextInDiagonal->isChecked();
    // Turning the diagonal on also ticks the background box; turning it off leaves that box as it
    // is.
    if (CBTextInDiagonal->isChecked())
        CBBackgroundPic->setChecked(true);
    // Automatic adjustment can be changed only while the text is diagonal; disabling the box keeps
    // its tick.
    CBDiagonalAutoAdjust->setEnabled(CBTextInDiagonal->isChecked());
    DrawCanvas();
}

void wStamps::CBDiagonalAutoAdjust_Action() {
    if (!Editing() || !Current())
        return;
    Current()->TextDiagonalAutoAdjust = CBDiagonalAutoAdjust->isChecked();
    DrawCanvas();
}
