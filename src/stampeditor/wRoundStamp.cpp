/*
 * Opens the seal designer, keeps it to a single instance and redraws the seal from its controls.
 * Event_Open fills the controls with a starting design while RunNow is false, then raises the flag
 * and draws once. From then on Run gathers the controls through ReadSettings, has SealDrawing make
 * the picture, keeps it in TextPic and asks the canvas to repaint. Apart from the centre picture,
 * its alignment and the zoom, which are members, the settings have no copy outside the controls.
 */
#include "stampeditor/wRoundStamp.h"

#include "common/BuildingOptions.h"
#include "common/ProgramState.h"
#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "controls/ColorCanvas.h"
#include "controls/General_Utilities_Widgets.h"
#include "controls/PrefModule.h"
#include "stampeditor/CoupledSlider.h"
#include "stampeditor/CoupledTextField.h"
#include "stampeditor/RoundStampModule.h"
#include "stampeditor/SealCanvas.h"
#include "windowkit/MenuBar1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>

#include <algorithm>

namespace {

// The one designer; a closed designer deletes itself and the pointer clears.
QPointer<wRoundStamp>& Instance() {
    static QPointer<wRoundStamp> instance;
    return instance;
}

void SelectFont(QComboBox* menu, const QString& name) {
    const int row = General_Utilities::FindValueInPopMenu(menu, name);
    // A font missing from the menu falls back to the first row.
    menu->setCurrentIndex(row < 0 ? 0 : row);
}

} // namespace

wRoundStamp::wRoundStamp(ProgramState& state, AppHost& host, QWidget* parent)
    : QMainWindow(parent), state_(state), host_(host) {
    // Closing deletes the window, so it must be created with new, as instance() does; the next
    // call there starts again from the defaults.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // Not resizable: the window takes its content's size, menu bar included,
    // before the theme paints a backdrop of that size.
    adjustSize();
    setFixedSize(size());
    Event_Open();
}

wRoundStamp::~wRoundStamp() = default;

wRoundStamp* wRoundStamp::instance(ProgramState& state, AppHost& host) {
    if (!Instance()) {
        // The pointer is set only once the constructor has returned, so code running inside it,
        // Event_Open included, gets null from existing().
        Instance() = new wRoundStamp(state, host);
        Instance()->show();
    }
    return Instance();
}

wRoundStamp* wRoundStamp::existing() {
    return Instance();
}

void wRoundStamp::Layout() {
    setWindowTitle(Strings::kCreateAStamp());
    setMenuBar(MenuBar1::instance()->AttachTo(this));
    // No maximise button is asked for, in keeping with the fixed size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint);
}

// The defaults go into the controls with drawing held back, so that the many
// changes they raise draw nothing; the seal is drawn once at the end.
void wRoundStamp::Event_Open() {
    RunNow = false;
    PMZoom->setCurrentIndex(kExportRow);
    // The pairs are coupled before any value goes in: the spacings below are typed into the text
    // fields, but ReadText takes them from the sliders.
    RoundStampModule::CoupleSliderAndTextField(SAngleH, TFCenterAngle);
    RoundStampModule::CoupleSliderAndTextField(SEspacementH, TFEspacementH);
    RoundStampModule::CoupleSliderAndTextField(SAngleL, TFCenterAngleL);
    RoundStampModule::CoupleSliderAndTextField(SEspacementL, TFEspacementL);
    LXY->hide();
    LXY->clear();
    TFText->setText(QStringLiteral("Marquillo"));
    TFTextLow->setText(BuildingOptions::kDIgitalStamp());
    SelectFont(PM_Font_Menu, QStringLiteral("Arial"));
    TFSize->setText(QStringLiteral("16"));
    SelectFont(PM_Font_MenuL, QStringLiteral("Arial"));
    TFSizeL->setText(QStringLiteral("12"));
    SliderTraitH->setValue(2);
    SliderTraitL->setValue(1);
    BtnBold->setChecked(true);
    BtnItalicL->setChecked(true);
    InitAngle();
    TFEspacementH->setText(QStringLiteral("15"));
    CBClockH->setChecked(true);
    TFEspacementL->setText(QStringLiteral("26"));
    TFRay->setText(QStringLiteral("50"));
    CBExt->setChecked(true);
    CBInt->setChecked(true);
    TFDiametreExt->setText(QStringLiteral("135"));
    TFDiametreInt->setText(QStringLiteral("90"));
    ColorPickerText->MyColor = QColor(0, 0, 255);
    ColorPickerCE->MyColor = QColor(255, 0, 0);
    ColorPickerCI->MyColor = QColor(255, 0, 0);
    PicCenter->setChecked(true);
    // ReadSettings reads this number, not the buttons, so it has to agree with the button checked
    // above.
    PicAlignement = 2;
    // Run returns at once while the flag is down, so it is raised first.
    RunNow = true;
    Run();
    UpdateAll();
}

// Angles run clockwise from 3 o'clock, so 180 is the left end. The top text starts 28 degrees
// above it and runs clockwise over the top; the bottom text starts 15 degrees below it.
void wRoundStamp::InitAngle() {
    TFCenterAngle->setText(QStringLiteral("208"));
    TFCenterAngleL->setText(QStringLiteral("165"));
}

void wRoundStamp::Run() {
    if (!RunNow)
        return;
    QImage seal = SealDrawing::Draw(ReadSettings(), Zoom);
    // When no picture could be made, the last good seal stays in TextPic and is what the canvas
    // goes on showing.
    if (!seal.isNull())
        TextPic = std::move(seal);
    Canvas1->update();
}

namespace {

SealText ReadText(const QLineEdit* text, const QLineEdit* angle, const QCheckBox* clockwise,
                  const QSlider* spacing, const QComboBox* font, const QLineEdit* size,
                  const ColorCanvas* colour, const BevelButton* bold, const BevelButton* italic,
                  const BevelButton* underline) {
    SealText t;
    t.text = text->text();
    t.angleDegrees = RoundStampModule::NumberOf(angle->text());
    t.clockwise = clockwise->isChecked();
    t.spacing = spacing->value();
    t.font = font->currentText();
    t.size = RoundStampModule::NumberOf(size->text());
    t.colour = colour->MyColor;
    t.bold = bold->isChecked();
    t.italic = italic->isChecked();
    t.underline = underline->isChecked();
    return t;
}

SealRing ReadRing(const QCheckBox* drawn, const QLineEdit* diameter, const QSlider* width,
                  const ColorCanvas* colour) {
    // Filled by position, so the order must follow the members of SealRing.
    return {drawn->isChecked(), RoundStampModule::NumberOf(diameter->text()), width->value(),
            colour->MyColor};
}

} // namespace

SealSettings wRoundStamp::ReadSettings() const {
    SealSettings s;
    s.size = Canvas1->size();
    s.textRadius = RoundStampModule::NumberOf(TFRay->text());
    s.top = ReadText(TFText, TFCenterAngle, CBClockH, SEspacementH, PM_Font_Menu, TFSize,
                     ColorPickerText, BtnBold, BtnItalic, BtnUnderline);
    s.bottom = ReadText(TFTextLow, TFCenterAngleL, CBClockL, SEspacementL, PM_Font_MenuL, TFSizeL,
                        ColorPickerTextL, BtnBoldL, BtnItalicL, BtnUnderlineL);
    s.outer = ReadRing(CBExt, TFDiametreExt, SliderTraitH, ColorPickerCE);
    s.inner = ReadRing(CBInt, TFDiametreInt, SliderTraitL, ColorPickerCI);
    // QImage shares its pixels until one side changes, so this is cheap even at every edit.
    s.centre.picture = BKPic;
    s.centre.reductionPercent = RoundStampModule::NumberOf(TFReduction->text());
    s.centre.horizontalOffset = RoundStampModule::NumberOf(TFHorizontalOffset->text());
    s.centre.verticalOffset = RoundStampModule::NumberOf(TFVerticalOffset->text());
    s.centre.alignment = PicAlignement;
    return s;
}

// The zoom is the designer's own: the engine keeps composing stamps at its
// resolution, whatever zoom the designer shows.
void wRoundStamp::PMZoom_Change() {
    const int zoom = int(RoundStampModule::NumberOf(PMZoom->currentText()));
    // Held within 1 to 4: a 6 would become 4, and a 0 would become 1, since zero would shrink
    // every length to nothing.
    Zoom = std::clamp(zoom, 1, kExportZoom);
    Run();
}

void wRoundStamp::UpdateAll() {
    PrefModule::UpdateBackDrop(this);
    PrefModule::UpdateControlInWindow(this);
}

void wRoundStamp::setBackdrop(const QImage& backdrop) {
    backdrop_ = backdrop;
    update();
}
