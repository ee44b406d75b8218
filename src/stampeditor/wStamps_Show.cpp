// Showing a preset (or the stamp preferences) in the editor's controls.
// Loading writes nothing back: every handler is held back while the controls
// are filled, and what they would have applied to the text area, the stamp
// size and the preview is applied here once.

#include "stampeditor/wStamps.h"

#include "common/General_Utilities.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/ColorCanvas.h"
#include "engine/Marquillo.h"
#include "model/StampDateTime.h"
#include "model/StampyModule_Shared.h"
#include "model/StampySizesModule.h"
#include "stampeditor/CCScroll.h"
#include "stampeditor/DateTimeButton.h"
#include "stampeditor/PopupRows.h"
#include "windowkit/CounterField.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

// A colour text that cannot be read gives black, so the colour pickers always receive a valid
// colour.
QColor ColorOf(const QString& text) {
    const QColor color = General_Utilities::StringToColor(text);
    return color.isValid() ? color : QColor(Qt::black);
}

// Up to fifteen significant digits, without trailing zeros: 33.3 shows as "33.3" and 100 as "100".
QString NumberText(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace

void wStamps::StampyToInterface() {
    Stampy* p = Current();
    if (!p)
        return;
    // The scope lasts to the end of the method, so handlers that test Editing() return at once for
    // all the changes below.
    const LoadingScope loading(loading_);
    // The text size is repaired before the preset is copied, so the preferences and the size row
    // both receive the repaired value. The copy in turn has to come before ApplyStampSize, which
    // works from the preferences.
    p->RepairTextSize();
    p->CopyToAppPref(app_);
    TextArea1->setPlainText(p->TheText.left(Stampy::kMaxTextLength));
    TFName->setText(p->StampyName);
    TFPrefix->setText(p->CounterPrefix);
    counterField_->Show();
    TFSuffix->setText(p->CounterSuffix);
    CbIncrementAuto->setChecked(p->CounterAutoIncrement);
    BTDate->SetMenuValue(int(p->DateSetting));
    BTTime->SetMenuValue(int(p->TimeSetting));
    BTTime->MyRefresh(app_.d);
    // BTDateSet derives the caption from the button's menu value, so it has to follow
    // SetMenuValue.
    BTDateSet();
    LabelPicturePath->setText(p->PicturePath);
    LabelPicturePath->setToolTip(p->PicturePath);
    // A scale of 0 draws at 1 %: it shows so, and stays stored as it is.
    TFReduction->setText(NumberText(p->PictureScale == 0 ? 1 : p->PictureScale));
    CBBackgroundPic->setChecked(p->PictureBk);
    CBBackgroundPicTransparence->setChecked(p->TransparentPic);
    // An alignment of 0 presses button 1, while the preset keeps its 0.
    PressPicAlignment(p->PicAlignement == 0 ? 1 : p->PicAlignement);
    SelectRowOrExtra(PMSize, QString::number(p->TextSize));
    SelectRowOrExtra(PMFont, p->TextFont);
    ColorPicker1->MyColor = ColorOf(p->TextColor);
    ColorPicker1->update();
    BtnBold->setChecked(p->TextBold);
    BtnItalic->setChecked(p->TextItalic);
    BtnUnderline->setChecked(p->TextUnderLine);
    PressTextAlignment(p->TextAlignement);
    // The style is read from the controls and not from the preset, so the text, font, size,
    // colour, style buttons and alignment must all be set by now.
    ApplyTextAreaStyle();
    CBTextInDiagonal->setChecked(p->TextDiagonal);
    CBDiagonalAutoAdjust->setChecked(p->TextDiagonalAutoAdjust);
    CBDiagonalAutoAdjust->setEnabled(p->TextDiagonal);
    CBBackgroundColor->setChecked(p->BKColorOn);
    ColorPickerBk->MyColor = ColorOf(p->PicBKColor);
    ColorPickerBk->update();
    CBBorder->setChecked(p->PicBorder);
    ColorPickerBorder->MyColor = ColorOf(p->PicBorderColor);
    ColorPickerBorder->update();
    SelectSizeRow(p->FinalPicSize);
    CBPerPage->setChecked(p->DocListParPage);
    // A position outside the five shows no row.
    PmPosition->setCurrentIndex(p->DocListPositionInd >= 0 &&
                                        p->DocListPositionInd < PmPosition->count()
                                    ? int(p->DocListPositionInd)
                                    : -1);
    TFx->setText(QString::number(p->DocListX));
    TFy->setText(QString::number(p->DocListY));
    // The size row was selected while its handler was held back, so the stamp size is set here and
    // an empty stamp of that size is shown.
    ApplyStampSize();
    UpdateButtons();
}

// The stamp preferences into the controls they mirror; the name, the size,
// the diagonal boxes, the placement and the button captions stay.
void wStamps::PrefLoad() {
    const LoadingScope loading(loading_);
    counterField_->Show();
    TFPrefix->setText(app_.Pref_CounterPrefix);
    TFSuffix->setText(app_.Pref_CounterSuffix);
    TFReduction->setText(NumberText(app_.Pref_PictureScale));
    CBBackgroundPic->setChecked(app_.Pref_PictureBk);
    ColorPicker1->MyColor = ColorOf(app_.Pref_TextColor);
    SelectRowOrExtra(PMFont, app_.Pref_TextFont);
    // A size of 0 or below, as in preferences never filled, is replaced by the fallback size for
    // display only.
    SelectRowOrExtra(PMSize, QString::number(app_.Pref_TextSize > 0 ? app_.Pref_TextSize
                                                                    : Stampy::kFallbackTextSize));
    TextArea1->setPlainText(app_.Pref_TheText.left(Stampy::kMaxTextLength));
    PressTextAlignment(app_.Pref_TextAlignement);
    BTDate->SetMenuValue(int(app_.Pref_DateSetting));
    BTTime->SetMenuValue(int(app_.Pref_TimeSetting));
    ColorPickerBk->MyColor = ColorOf(app_.Pref_BKColor);
    PressPicAlignment(app_.Pref_PicAlignement == 0 ? 1 : app_.Pref_PicAlignement);
    CBBackgroundColor->setChecked(app_.Pref_BKColorOn);
    BtnBold->setChecked(app_.Pref_TextBold);
    BtnItalic->setChecked(app_.Pref_TextItalic);
    BtnUnderline->setChecked(app_.Pref_TextUnderline);
    // This comes after the colour, font, size, alignment and style buttons because it reads them
    // from the controls.
    ApplyTextAreaStyle();
    CBBorder->setChecked(app_.Pref_PicBorder);
    ColorPickerBorder->MyColor = ColorOf(app_.Pref_PicBorderColor);
    CbIncrementAuto->setChecked(app_.Pref_IncrementAuto);
    LabelPicturePath->setText(app_.Pref_PicturePath);
    LabelPicturePath->setToolTip(app_.Pref_PicturePath);
    CBBackgroundPicTransparence->setChecked(app_.Pref_TransparentPic);
}

void wStamps::LoadCustomSizePM(QComboBox* popup) {
    const LoadingScope loading(loading_);
    // The rows run from built-in sizes through custom sizes to the command that defines one, each
    // with its kind and index. With 10 built-in and 2 custom sizes, rows 0 to 9 are built-in, 10
    // is a separator, 11 and 12 are custom, 13 is a separator and 14 is the command. The built-in
    // sizes must stay first: DefineCustomSize uses a built-in index directly as a row.
    popup->clear();
    const QStringList& builtIn = StampySizesModule::BuiltInSizeArray;
    for (int i = 0; i < builtIn.size(); ++i)
        PopupRows::AddSizeRow(popup, builtIn.at(i), PopupRows::BuiltIn, i);
    popup->insertSeparator(popup->count());
    const auto& customs = StampySizesModule::CustomSizesArray;
    for (size_t j = 0; j < customs.size(); ++j)
        PopupRows::AddSizeRow(popup, customs[j]->TheName, PopupRows::Custom, int(j));
    // Without custom sizes this separator is left out, or two would stand next to each other.
    if (!customs.empty())
        popup->insertSeparator(popup->count());
    PopupRows::AddSizeRow(popup, Strings::kCustom(), PopupRows::CustomCommand, 0);
    // No row is chosen until the caller selects one, which then runs the
    // handler as a change.
    popup->setCurrentIndex(-1);
}

void wStamps::BTDateSet() {
    const int row = BTDate->MenuValue();
    // Only menu values 0 to 2 are date forms; for another value the caption stays as it was.
    if (row >= 0 && row <= 2)
        BTDate->setText(StampDateTime::Date(app_.d, row));
}

void wStamps::HandleTextStyle(bool) {
    // Qt also reports a text change when only the formatting changes. Drawing is paused so that
    // such reports cannot redraw the preview, and one redraw follows once the style is complete.
    ShouldDraw = false;
    ApplyTextAreaStyle();
    ShouldDraw = true;
    DrawCanvas();
    QTextCursor cursor = TextArea1->textCursor();
    // Clearing the selection leaves the cursor at its place, so typing goes on from there without
    // replacing the text that was selected.
    cursor.clearSelection();
    TextArea1->setTextCursor(cursor);
}

void wStamps::UpdateButtons() {
    const Stampy* p = Current();
    const QString path = p ? p->PicturePath : QString();
    // Three values count as no file to reveal: an empty path, a single null character, and the
    // name under which the picture comes from the database.
    const bool none = path.isEmpty() || path == QString(QChar(0)) ||
                      path.compare(QStringLiteral("Marquillo"), Qt::CaseInsensitive) == 0;
    BReveal->setEnabled(p && !none);
}

// The whole text takes the font, size, colour, style and alignment the
// controls show; its characters and the undo history stay.
void wStamps::ApplyTextAreaStyle() {
    // An empty choice and "System" both stand for the platform's general font.
    QFont font = PMFont->currentText().isEmpty() || PMFont->currentText() == QLatin1String("System")
                     ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                     : QFont(PMFont->currentText());
    // Text that is not a number converts to 0, and Qt needs a point size above 0, so the size is
    // at least 1.
    font.setPointSizeF(std::max(1.0, PMSize->currentText().toDouble()));
    font.setBold(BtnBold->isChecked());
    font.setItalic(BtnItalic->isChecked());
    font.setUnderline(BtnUnderline->isChecked());
    QTextCharFormat format;
    format.setFont(font);
    format.setForeground(ColorPicker1->MyColor);
    // This cursor is separate from the one the user sees, so selecting the whole document does not
    // alter the visible selection.
    QTextCursor cursor(TextArea1->document());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
    // Merging reaches only existing characters. The current format is set too, so that text typed
    // next, or into an empty area, has the same look.
    TextArea1->setCurrentCharFormat(format);
    TextArea1->setTextColor(ColorPicker1->MyColor);
    QTextBlockFormat block;
    // The numbers are the button ids of the alignment group. No pressed button gives -1 and falls
    // to the left alignment.
    switch (textAlignGroup_->checkedId()) {
    case 2:
        block.setAlignment(Qt::AlignHCenter);
        break;
    case 3:
        block.setAlignment(Qt::AlignRight);
        break;
    default:
        block.setAlignment(Qt::AlignLeft);
        break;
    }
    cursor.mergeBlockFormat(block);
}

void wStamps::SelectRowOrExtra(QComboBox* popup, const QString& text) {
    // The extra row of an earlier selection goes first, so such rows do not pile up. If the list
    // has no 37, selecting "37" adds a row for it, and selecting "12" later removes that row
    // again.
    PopupRows::RemoveExtraRows(popup);
    int row = -1;
    for (int i = 0; i < popup->count(); ++i) {
        if (!PopupRows::IsSeparator(popup, i) &&
            popup->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            row = i;
            break;
        }
    }
    if (row < 0)
        row = PopupRows::AddExtraRow(popup, text);
    popup->setCurrentIndex(row);
}

// The size name's row: a built-in name, else the custom one; a name without
// a row shows as an extra row holding it, drawn at the size the engine
// gives that name.
void wStamps::SelectSizeRow(const QString& name) {
    PopupRows::RemoveExtraRows(PMPicSize);
    int row = -1;
    // Each lookup gives a negative number for an unknown name. The custom result counts only when
    // the built-in one is negative, so a custom size with a built-in name is not selected here.
    const qint64 builtIn = StampySizesModule::FindBuiltInSize(name);
    const qint64 custom = StampySizesModule::FindCustomSize(name);
    for (int i = 0; i < PMPicSize->count() && row < 0; ++i) {
        // Rows are matched by kind and index and not by their text.
        const auto [kind, index] = PopupRows::SizeRow(PMPicSize, i);
        if ((builtIn >= 0 && kind == PopupRows::BuiltIn && index == builtIn) ||
            (builtIn < 0 && custom >= 0 && kind == PopupRows::Custom && index == custom))
            row = i;
    }
    if (row < 0)
        row = PopupRows::AddExtraRow(PMPicSize, name);
    // Outside a LoadingScope a change of row runs PMPicSize_Change, which applies the size; inside
    // one the caller has to apply it.
    PMPicSize->setCurrentIndex(row);
}

void wStamps::ApplyStampSize() {
    // The size comes from the preferences, so the preset must have been copied there first.
    Marquillo::SetTamponSize(app_);
    ShowEmptyPreview();
}

void wStamps::ShowEmptyPreview() {
    if (StampySizesModule::TamponWidth < 1 || StampySizesModule::TamponHeight < 1)
        return;
    // A null result leaves the view as it was. Only the border is drawn onto this picture here;
    // text and picture come with DrawCanvas.
    if (Marquillo::StampImage* canvas = Marquillo::ComputeDrawingPic(app_, true)) {
        Marquillo::DrawBorder(app_, canvas->image, false);
        CCScroll1->SetThePic(canvas->image);
    }
}

void wStamps::PressPicAlignment(qint64 alignment) {
    // A number without a button gives null, and the button pressed before stays pressed.
    if (QAbstractButton* button = picAlignGroup_->button(int(alignment)))
        button->setChecked(true);
}

void wStamps::PressTextAlignment(qint64 alignment) {
    // The ids used here are the ones ApplyTextAreaStyle reads back to align the text.
    if (QAbstractButton* button = textAlignGroup_->button(int(alignment)))
        button->setChecked(true);
}
