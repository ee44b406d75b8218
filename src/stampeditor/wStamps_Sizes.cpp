// Background colour, border, the stamp size pop-up and the custom sizes.

#include "stampeditor/wStamps.h"

#include "common/General_Utilities.h"
#include "common/ProgramState.h"
#include "controls/ColorCanvas.h"
#include "engine/Marquillo.h"
#include "model/Stampy.h"
#include "model/StampySizesModule.h"
#include "stampeditor/PopupRows.h"
#include "stampeditor/StampEditorHooks.h"
#include "stampeditor/wCustomSize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>

// Storing the flag in the preset is enough for the preview, because DrawCanvas copies the preset
// into the preferences before it composes.
void wStamps::CBBackgroundColor_Action() {
    if (!Editing() || !Current())
        return;
    Current()->BKColorOn = CBBackgroundColor->isChecked();
    DrawCanvas();
}

// Editing() is not tested here: loading sets MyColor directly and does not pass through this
// handler.
void wStamps::ColorPickerBk_MouseDown() {
    if (!Current())
        return;
    Current()->PicBKColor = General_Utilities::ColorToString(ColorPickerBk->MyColor);
    DrawCanvas();
}

void wStamps::CBBorder_Action() {
    if (!Editing() || !Current())
        return;
    Current()->PicBorder = CBBorder->isChecked();
    DrawCanvas();
}

void wStamps::ColorPickerBorder_MouseDown() {
    if (!Current())
        return;
    Current()->PicBorderColor = General_Utilities::ColorToString(ColorPickerBorder->MyColor);
    DrawCanvas();
}

void wStamps::PMPicSize_Change() {
    // A current preset is not required: without one the chosen size still goes into the
    // preferences and the view.
    if (!Editing())
        return;
    const int row = PMPicSize->currentIndex();
    const auto [kind, index] = PopupRows::SizeRow(PMPicSize, row);
    switch (kind) {
    case PopupRows::None:
        // Row -1 means that nothing is selected, as after the list is refilled, and passes without
        // a sound.
        if (row >= 0)
            QApplication::beep(); // a separator
        return;
    case PopupRows::CustomCommand:
        // The dialog selects a row before it returns, which runs this
        // handler again for that row.
        DefineCustomSize(this, PMPicSize);
        return;
    case PopupRows::BuiltIn:
        StampySizesModule::BuiltInSize_GetSizeFrom(index);
        break;
    case PopupRows::Custom: {
        // The array is indexed by the number kept with the row, so the rows have to be reloaded
        // whenever the custom sizes change.
        const auto& size = StampySizesModule::CustomSizesArray.at(size_t(index));
        StampySizesModule::TamponWidth = size->TheWidth;
        StampySizesModule::TamponHeight = size->TheHeight;
        break;
    }
    case PopupRows::Extra:
        // An extra row carries only its text, so the size is worked out from the name.
        StampySizesModule::SetSizeFromName(PMPicSize->currentText());
        break;
    }
    const QString name = PMPicSize->currentText();
    // The name is stored before the preview is made, because ShowEmptyPreview works from the
    // preferences.
    app_.Pref_FinalPicSize = name;
    if (Current())
        Current()->FinalPicSize = name;
    if (StampySizesModule::TamponWidth >= 1 && StampySizesModule::TamponHeight >= 1) {
        // The empty stamp comes first: DrawCanvas leaves the view alone when there is no preset or
        // the stamp cannot be composed, and the view then still has the new size.
        ShowEmptyPreview();
        DrawCanvas();
    }
    const QList<QTableWidgetSelectionRange> ranges = LbStamp->selectedRanges();
    if (!ranges.isEmpty())
        UpdateLbStamps(ranges.first().topRow());
}

namespace {

// An independent copy: nothing the dialog does to the live sizes reaches it.
std::vector<std::shared_ptr<CustomSize>>
DeepCopy(const std::vector<std::shared_ptr<CustomSize>>& sizes) {
    // The array holds shared pointers, so copying it alone would share the sizes themselves; each
    // one is copied instead.
    std::vector<std::shared_ptr<CustomSize>> copy;
    for (const auto& size : sizes)
        copy.push_back(std::make_shared<CustomSize>(*size));
    return copy;
}

} // namespace

void wStamps::DefineCustomSize(QWidget* window, QComboBox* popup) {
    // The size name and the custom sizes are both kept before the dialog runs, so that the last
    // branch can put them back.
    const QString previous = app_.Pref_FinalPicSize;
    const auto backup = DeepCopy(StampySizesModule::CustomSizesArray);
    wCustomSize dialog(window);
    dialog.TheParentWindow = window;
    StampEditorHooks::RunCustomSize()(dialog);
    if (dialog.ButtonPushed == 1) {
        // Refilling leaves no row selected, so selecting any row below is a change and runs
        // PMPicSize_Change for it.
        LoadCustomSizePM(PMPicSize);
        const auto& customs = StampySizesModule::CustomSizesArray;
        if (customs.empty()) {
            app_.Pref_FinalPicSize = previous;
            const qint64 builtIn = StampySizesModule::FindBuiltInSize(previous);
            // Built-in sizes fill the first rows in order, so the index serves as the row; a name
            // that is not built-in falls back to row 0.
            PMPicSize->setCurrentIndex(builtIn >= 0 ? int(builtIn) : 0);
        } else {
            // The last custom size, found by its place and not by its name.
            for (int row = 0; row < PMPicSize->count(); ++row) {
                const auto [kind, index] = PopupRows::SizeRow(PMPicSize, row);
                // With three custom sizes this is the row with index 2.
                if (kind == PopupRows::Custom && index == int(customs.size()) - 1)
                    PMPicSize->setCurrentIndex(row);
            }
        }
    } else {
        // The rows were not refilled, so their indexes fit the restored array again. SelectSizeRow
        // then moves the list away from the command row.
        StampySizesModule::CustomSizesArray = DeepCopy(backup);
        app_.Pref_FinalPicSize = previous;
        SelectSizeRow(previous);
        Q_UNUSED(popup);
    }
}
