// What the settings window's controls do: each swatch and size field reads
// its theme value when the window opens and writes it back at every edit;
// Apply and Default re-style the open windows; Cancel and Escape close.

#include "windows/wReglages.h"

#include "common/General_Utilities.h"
#include "common/NumberText.h"
#include "controls/ColorCanvas.h"
#include "controls/PrefModule.h"
#include "controls/UT1.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Seventeen controls, sixteen values: CTextColor of the tab box and
// CTextAReaTextColor of the text-area box both stand for the text colour of
// text areas; the tabs' own text colour has no control.
const wReglages::Binding kBindings[] = {
    {"CBaseColor", &PrefModule::TabBaseColor, nullptr, nullptr},
    {"CPressedColor", &PrefModule::TabPressedColor, nullptr, nullptr},
    {"CBorderColor", &PrefModule::TabBorderColor, nullptr, nullptr},
    {"CSelectedColor", &PrefModule::TabSelectedColor, nullptr, nullptr},
    {"CTextColor", &PrefModule::TextAreaTextColor, nullptr, nullptr},
    {"TFTextSize", nullptr, &PrefModule::TabTextSize, nullptr},
    {"CEndColor", &PrefModule::WindowEndColor, nullptr, "LEnd"},
    {"CStartColor", &PrefModule::WindowStartColor, nullptr, "LStart"},
    {"CBackGroundColor", &PrefModule::ButtonBackGroundColor, nullptr, nullptr},
    {"CButtonTextColor", &PrefModule::ButtonTextColor, nullptr, nullptr},
    {"TFButtonTextSize", nullptr, &PrefModule::ButtonTextSize, nullptr},
    {"BButtonBackGroundColor", &PrefModule::ButtonColorSelect, nullptr, nullptr},
    {"CTextAReaTextColor", &PrefModule::TextAreaTextColor, nullptr, nullptr},
    {"CTextAReaBackGroundColor", &PrefModule::TextAreaBackGroundColor, nullptr, nullptr},
    {"TFTextAReaextSize1", nullptr, &PrefModule::TextAreaFontSize, nullptr},
    {"CPdfBackGroundColor", &PrefModule::PdfBackGroundColor, nullptr, nullptr},
    {"TFObjecFontSize", nullptr, &PrefModule::ObjectFontSize, nullptr},
};

} // namespace

std::span<const wReglages::Binding> wReglages::Bindings() {
    return kBindings;
}

void wReglages::BindControls() {
    for (const Binding& binding : kBindings) {
        if (binding.colour)
            BindSwatch(binding);
        else
            BindSizeField(binding);
    }
}

void wReglages::BindSwatch(const Binding& binding) {
    auto* swatch = Control<ColorCanvas>(binding.control);
    connect(swatch, &ColorCanvas::MouseDown, this,
            [this, &binding](int, int) { Swatch_MouseDown(binding); });
    connect(swatch, &ColorCanvas::Open, this, [this, &binding] { Swatch_Open(binding); });
    // Opening the window fills the swatch from the theme.
    swatch->Event_Open();
}

void wReglages::BindSizeField(const Binding& binding) {
    auto* field = Control<QLineEdit>(binding.control);
    field->setText(QString::number(*binding.size));
    connect(field, &QLineEdit::textChanged, this,
            [this, &binding] { SizeField_TextChange(binding); });
    field->installEventFilter(this);
}

void wReglages::Swatch_Open(const Binding& binding) {
    auto* swatch = Control<ColorCanvas>(binding.control);
    swatch->MyColor = *binding.colour;
    swatch->update();
    if (binding.colourLabel)
        Control<QLabel>(binding.colourLabel)
            ->setText(General_Utilities::ColorToString(swatch->MyColor));
}

void wReglages::Swatch_MouseDown(const Binding& binding) {
    auto* swatch = Control<ColorCanvas>(binding.control);
    *binding.colour = swatch->MyColor;
    if (binding.colourLabel)
        Control<QLabel>(binding.colourLabel)
            ->setText(General_Utilities::ColorToString(swatch->MyColor));
    // The other swatch bound to the same value shows it too, so that a
    // picker cancelled there later writes back this colour, not an older one.
    for (const Binding& other : kBindings) {
        if (&other != &binding && other.colour == binding.colour)
            Swatch_Open(other);
    }
}

void wReglages::SizeField_TextChange(const Binding& binding) {
    *binding.size = NumberText::LeadingWholeNumber(Control<QLineEdit>(binding.control)->text());
}

bool wReglages::eventFilter(QObject* watched, QEvent* event) {
    // The size fields' key test: every key goes on into the field.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        UT1::TestKey(key->key() == Qt::Key_Escape ? QString(QChar(27)) : key->text(), this);
    }
    return QDialog::eventFilter(watched, event);
}

void wReglages::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // A size field's key test may have closed the window already.
        if (isVisible())
            Control<QPushButton>("PCancel")->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void wReglages::bApply_Action() {
    // Every other edit is in the theme already.
    PrefModule::ButtonTextSize =
        NumberText::LeadingWholeNumber(Control<QLineEdit>("TFButtonTextSize")->text());
    if (updateOpenWindows_)
        updateOpenWindows_();
}

void wReglages::bDefault_Action() {
    PrefModule::ByDefault();
    if (updateOpenWindows_)
        updateOpenWindows_();
    close();
}

void wReglages::PCancel_Action() {
    // Nothing is put back: the edits stay in force.
    close();
}
