// The circle texts, the contours and the coupled angle and spacing fields.

#include "stampeditor/wRoundStamp.h"

#include "stampeditor/CoupledSlider.h"
#include "stampeditor/CoupledTextField.h"
#include "stampeditor/RoundStampModule.h"

#include <QComboBox>
#include <QFontDatabase>

#include <cmath>
#include <limits>

namespace {

// The slider's share of a typed number: its whole part, held within int so
// that the slider can clamp it to its range.
int WholePart(double number) {
    const double whole = std::trunc(number);
    if (whole >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(whole);
}

} // namespace

// The field sets its slider; the slider clamps the value and, set by the
// program, writes nothing back, so the field keeps exactly what was typed.
void wRoundStamp::CoupledField_TextChange(CoupledTextField* field) {
    const int caret = field->cursorPosition();
    if (field->MySlider)
        field->MySlider->setValue(WholePart(RoundStampModule::NumberOf(field->text())));
    Run();
    field->setCursorPosition(caret);
}

void wRoundStamp::PM_Font_Open(QComboBox* menu) {
    menu->addItems(QFontDatabase::families());
    QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    small.setPointSize(11);
    menu->setFont(small);
}

bool wRoundStamp::ColorPicker_MouseDown() {
    Run();
    return false;
}
