// Creation of the designer's controls, in the order of the window's tables,
// at window coordinates (a control inside a group box is placed by its
// window position too), and the binding of their handlers.

#include "stampeditor/wRoundStamp.h"

#include "stampeditor/FormControls.h"

#include "common/PictureResources.h"
#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "controls/ColorCanvas.h"
#include "stampeditor/CoupledSlider.h"
#include "stampeditor/CoupledTextField.h"
#include "stampeditor/RoundStampModule.h"
#include "stampeditor/SealCanvas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>

// The window's content area: its controls, over the theme's backdrop.
class wRoundStamp::Content : public FormControls::BackdropContent {
public:
    using BackdropContent::BackdropContent;
};

using namespace FormControls;

// Builds the whole window in one pass: content area first, as every control is parented to it
// directly or through a group box, then the controls, then the connections. The connections must
// come last. They need each control pointer set, and the starting texts and menu rows put in
// during creation would otherwise call Run() while other controls are still null.
void wRoundStamp::CreateControls() {
    content_ = new Content(this, backdrop_);
    content_->setFixedSize(1120, 813);
    // The small font is set on the content area before anything is placed in it; Qt hands it down
    // to the children that set no font of their own.
    QFont small = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    small.setPointSize(11);
    content_->setFont(small);
    content_->setProperty("mqFrame", true);
    setCentralWidget(content_);
    CreateCircleGroup();
    // The canvas spans x 500 to 1100 and ends at y 633, which leaves the strip from y 645 for the
    // bottom row. BDraw, 1000 + 100 wide, ends on the same right edge.
    Canvas1 = Make<SealCanvas>(content_, 500, 33, 600, 600, "Canvas1");
    BDraw = Bevel(content_, RoundStampModule::kDraw(), 1000, 645, 100, 22, "BDraw");
    CreateTopTextGroup();
    CreateBottomTextGroup();
    CreatePictureGroup();
    CreateBottomRow();
    ConnectRedraws();
    ConnectTextGroups();
    ConnectPictureGroup();
    ConnectCanvas();
}

// Settings of the two contours and the text radius. The H slider and the CE swatch go with the
// outer contour, the L slider and the CI swatch with the inner one.
void wRoundStamp::CreateCircleGroup() {
    using namespace RoundStampModule;
    // The two group captions are the design's own, the same in every language.
    GroupBox4 = Group(content_, QStringLiteral("Cercle"), 20, 387, 456, 265, "GroupBox4");
    // The two inner boxes are made before the fields, checks and swatches that lie over them.
    // Those are siblings of the boxes, not children, and Qt stacks later siblings on top; made
    // afterwards, a box would cover them and take their clicks. CBExt at 62, 468, for example,
    // falls inside this box, which covers y 453 to 536.
    GroupBox6 = Group(GroupBox4, QString(), 42, 453, 417, 83, "GroupBox6");
    // The slider is a child of the inner box but still takes window coordinates: 348, 499 here is
    // 306, 46 inside a box at 42, 453.
    SliderTraitH = Slider<QSlider>(GroupBox6, 348, 499, 100, 1, 50, 5, "SliderTraitH");
    GroupBox5 = Group(GroupBox4, QString(), 42, 551, 417, 83, "GroupBox5");
    SliderTraitL = Slider<QSlider>(GroupBox5, 347, 599, 100, 1, 50, 5, "SliderTraitL");
    TFDiametreInt = Field(GroupBox4, 168, 600, 40, "TFDiametreInt");
    CBInt = Check(GroupBox4, kInnerContour(), 62, 567, 139, "CBInt");
    TFDiametreExt = Field(GroupBox4, 168, 499, 40, "TFDiametreExt");
    CBExt = Check(GroupBox4, kOuterContour(), 62, 468, 139, "CBExt");
    TFRay = Field(GroupBox4, 168, 419, 40, "TFRay");
    Label3 = Label(GroupBox4, kTextRadius(), 38, 419, 118, "Label3");
    Label13 = Label(GroupBox4, kRadius(), 62, 501, 77, "Label13");
    Label14 = Label(GroupBox4, kRadius(), 62, 602, 77, "Label14");
    ColorPickerCE = Swatch(GroupBox4, 369, 468, "ColorPickerCE");
    ColorPickerCI = Swatch(GroupBox4, 369, 565, "ColorPickerCI");
    Label15 = Label(GroupBox4, kLineThickness(), 226, 499, 117, "Label15");
    Label16 = Label(GroupBox4, kLineThickness(), 226, 602, 117, "Label16");
}

// The angle and spacing rows each pair a CoupledTextField with a CoupledSlider, while the text and
// size are plain fields. That decides the wiring: plain fields redraw through ConnectRedraws,
// coupled ones through ConnectTextGroups.
void wRoundStamp::CreateTopTextGroup() {
    using namespace RoundStampModule;
    QWidget* g = GroupBox1 = Group(content_, kTopText(), 20, 20, 460, 171, "GroupBox1");
    Label4 = Label(g, kAngle(), 38, 116, 100, "Label4");
    TFCenterAngle = Make<CoupledTextField>(g, 168, 116, 40, 22, "TFCenterAngle");
    SAngleH = Slider<CoupledSlider>(g, 222, 116, 237, 0, 360, 20, "SAngleH");
    Label8 = Label(g, kTopText(), 38, 50, 100, "Label8");
    TFText = Field(g, 168, 50, 291, "TFText");
    Label10 = Label(g, kSpacing(), 38, 151, 100, "Label10");
    SEspacementH = Slider<CoupledSlider>(g, 222, 151, 119, 0, 100, 20, "SEspacementH");
    CBClockH = Check(g, kClockwise(), 362, 151, 97, "CBClockH");
    TFEspacementH = Make<CoupledTextField>(g, 168, 151, 40, 22, "TFEspacementH");
    PM_Font_Menu = Make<QComboBox>(g, 94, 84, 150, 22, "PM_Font_Menu");
    // Filling an empty combo box selects its first row and emits currentIndexChanged, so the
    // families are added here, before ConnectRedraws listens to the menu.
    PM_Font_Open(PM_Font_Menu);
    TFSize = Field(g, 38, 84, 40, "TFSize");
    ColorPickerText = Swatch(g, 401, 84, "ColorPickerText");
    // The QFont setter passed along is what tells the three style buttons apart, so one helper can
    // make them all.
    BtnBold = Toggle(g, QStringLiteral("B"), 262, 84, "BtnBold", &QFont::setBold);
    BtnItalic = Toggle(g, QStringLiteral("I"), 301, 84, "BtnItalic", &QFont::setItalic);
    BtnUnderline = Toggle(g, QStringLiteral("U"), 340, 84, "BtnUnderline", &QFont::setUnderline);
}

// The same controls as the top text, with an L at the end of most names. The columns of fields and
// sliders start 4 pixels further right and are 4 narrower, so both groups keep a common right
// edge: 172 + 287 and 168 + 291 both give 459. Change one side and the other has to follow.
void wRoundStamp::CreateBottomTextGroup() {
    using namespace RoundStampModule;
    QWidget* g = GroupBox2 = Group(content_, kBottomText(), 20, 203, 460, 171, "GroupBox2");
    Label9 = Label(g, kBottomText(), 42, 235, 100, "Label9");
    TFTextLow = Field(g, 172, 233, 287, "TFTextLow");
    Label11 = Label(g, kSpacing(), 42, 338, 100, "Label11");
    SEspacementL = Slider<CoupledSlider>(g, 226, 335, 115, 0, 100, 20, "SEspacementL");
    Label12 = Label(g, kAngle(), 42, 306, 100, "Label12");
    SAngleL = Slider<CoupledSlider>(g, 226, 300, 233, 0, 360, 20, "SAngleL");
    TFCenterAngleL = Make<CoupledTextField>(g, 172, 300, 40, 22, "TFCenterAngleL");
    TFEspacementL = Make<CoupledTextField>(g, 172, 334, 40, 22, "TFEspacementL");
    CBClockL = Check(g, kClockwise(), 362, 334, 97, "CBClockL");
    TFSizeL = Field(g, 38, 268, 40, "TFSizeL");
    PM_Font_MenuL = Make<QComboBox>(g, 94, 268, 150, 22, "PM_Font_MenuL");
    PM_Font_Open(PM_Font_MenuL);
    BtnBoldL = Toggle(g, QStringLiteral("B"), 262, 268, "BtnBoldL", &QFont::setBold);
    BtnItalicL = Toggle(g, QStringLiteral("I"), 301, 268, "BtnItalicL", &QFont::setItalic);
    BtnUnderlineL = Toggle(g, QStringLiteral("U"), 340, 268, "BtnUnderlineL", &QFont::setUnderline);
    ColorPickerTextL = Swatch(g, 401, 268, "ColorPickerTextL");
}

// Makes the picture controls with their starting values. No picture is loaded at this point, so
// the path label holds only a filler text and the reveal button is off.
void wRoundStamp::CreatePictureGroup() {
    QWidget* g = GroupBox3 =
        Group(content_, QStringLiteral("Image"), 20, 664, 456, 129, "GroupBox3");
    BTImage = Bevel(g, Strings::kChoose(), 40, 694, 150, 22, "BTImage");
    Labelreduction = Label(g, Strings::kScale(), 314, 694, 72, "Labelreduction");
    TFReduction = Make<QLineEdit>(g, 404, 694, 44, 22, "TFReduction");
    // A percentage, so 100 means unreduced. Typing here does not redraw; the value is taken when
    // the field loses the focus, through the event filter set in ConnectPictureGroup.
    TFReduction->setText(QStringLiteral("100"));
    TFReduction->setAlignment(Qt::AlignRight);
    Label2 = Label(g, QStringLiteral("%"), 456, 695, 17, "Label2");
    // The label is also where the chosen path is kept: BReveal_Action reads it back from the text,
    // so the path must be put in whole, never shortened for display.
    LabelPicturePath = Label(g, QStringLiteral("PicturePath"), 40, 728, 346, "LabelPicturePath");
    // font() gives no way to alter the label's font in place, so a copy is changed and set back.
    QFont italic = LabelPicturePath->font();
    italic.setItalic(true);
    LabelPicturePath->setFont(italic);
    BReveal = IconButton(g, Pictures::folder_grey18(), 424, 727, 40, 22, "BReveal");
    // ChoosePicture turns it on and RemovePicture turns it off again.
    BReveal->setEnabled(false);
    PicCenter = IconButton(g, Pictures::TextAlignCenter(), 385, 759, 40, 22, "PicCenter");
    PicLeft = IconButton(g, Pictures::TextAlignLeft(), 346, 759, 40, 22, "PicLeft");
    PicRight = IconButton(g, Pictures::TextAlignRight(), 424, 759, 40, 22, "PicRight");
    PicCenter->setToolTip(Strings::kAlignCenter());
    PicLeft->setToolTip(Strings::kAlignLeft());
    PicRight->setToolTip(Strings::kAlignRight());
    Label17 = Label(g, Strings::kOffset(), 42, 760, 82, "Label17");
    // BUp and BDown sit beside the vertical offset field at x 161, BLeft and BRight beside the
    // horizontal one at x 266. The 13 pixel arrows overlap by a pixel or two: BUp ends at y 771
    // and BDown starts at 769.
    BUp = IconButton(g, Pictures::UpArrowGrey60(), 136, 758, 13, 13, "BUp");
    BLeft = IconButton(g, Pictures::LeftArrowGrey60(), 229, 768, 13, 13, "BLeft");
    BRight = IconButton(g, Pictures::RightArrowGrey60(), 241, 768, 13, 13, "BRight");
    BDown = IconButton(g, Pictures::DownArrowGrey60(), 136, 769, 13, 13, "BDown");
    TFHorizontalOffset = Make<QLineEdit>(g, 266, 759, 50, 22, "TFHorizontalOffset");
    TFVerticalOffset = Make<QLineEdit>(g, 161, 759, 50, 22, "TFVerticalOffset");
    for (QLineEdit* offset : {TFHorizontalOffset, TFVerticalOffset}) {
        offset->setText(QStringLiteral("0"));
        offset->setAlignment(Qt::AlignRight);
    }
    // Sticky buttons: a click presses one; only another releases it.
    alignmentGroup_ = new QButtonGroup(this);
    // Exclusive mode lets SetAlignment check one button and leave the release of the others to the
    // group. The group does not own the buttons; their group box does.
    alignmentGroup_->setExclusive(true);
    for (BevelButton* button : {PicLeft, PicCenter, PicRight}) {
        button->setCheckable(true);
        alignmentGroup_->addButton(button);
    }
}

// The row under the canvas. The buttons keep a gap of 12: BUse ends at 736 + 120 = 856, BSave runs
// from 868 to 988, and BDraw, made in CreateControls, starts at 1000.
void wRoundStamp::CreateBottomRow() {
    BSave = Bevel(content_, RoundStampModule::kSavePicture(), 868, 645, 120, 22, "BSave");
    LXY = Label(content_, QStringLiteral("X , Y"), 645, 645, 79, "LXY");
    PMZoom = Make<QComboBox>(content_, 579, 645, 50, 20, "PMZoom");
    // Added before the menu is connected, so selecting the first row does not call PMZoom_Change.
    PMZoom->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    Label1 = Label(content_, RoundStampModule::kZoom(), 500, 645, 70, "Label1");
    BUse = Bevel(content_, Strings::kUsePic(), 736, 645, 120, 22, "BUse");
    // Kept below the window's bottom edge, out of sight, as the layout has
    // them; nothing reads them.
    CBBackgroundPic = Check(content_, Strings::kBackgroundPic(), 40, 841, 140, "CBBackgroundPic");
    CBBackgroundPicTransparence =
        Check(content_, Strings::kTransparent(), 210, 841, 100, "CBBackgroundPicTransparence");
    CBBackgroundPic->hide();
    CBBackgroundPicTransparence->hide();
}

// Ties the settings that need nothing but a redraw to Run(). The lambda takes no arguments, which
// lets it serve signals carrying an int, a bool or a string alike.
void wRoundStamp::ConnectRedraws() {
    const auto run = [this] { Run(); };
    // Only the thickness sliders are listed. The angle and spacing values redraw through their
    // text fields in ConnectTextGroups, so adding those sliders here could draw twice for one
    // change.
    for (QSlider* slider : {SliderTraitH, SliderTraitL})
        connect(slider, &QSlider::valueChanged, this, run);
    // textChanged fires for setText() as well as for typing, and StepOffset relies on this: the
    // arrow buttons write the offset field and the redraw follows from here. textEdited would
    // leave them without effect on the drawing.
    for (QLineEdit* field : {TFDiametreExt, TFDiametreInt, TFRay, TFText, TFTextLow, TFSize,
                             TFSizeL, TFVerticalOffset, TFHorizontalOffset})
        connect(field, &QLineEdit::textChanged, this, run);
    for (QCheckBox* box : {CBExt, CBInt, CBClockH, CBClockL})
        connect(box, &QCheckBox::toggled, this, run);
    for (QComboBox* menu : {PM_Font_Menu, PM_Font_MenuL})
        connect(menu, &QComboBox::currentIndexChanged, this, run);
    for (BevelButton* style :
         {BtnBold, BtnItalic, BtnUnderline, BtnBoldL, BtnItalicL, BtnUnderlineL})
        connect(style, &BevelButton::toggled, this, run);
    // The handler returns a bool that the signal has no use for, so a lambda drops it.
    for (ColorCanvas* swatch : {ColorPickerCE, ColorPickerCI, ColorPickerText, ColorPickerTextL})
        connect(swatch, &ColorCanvas::MouseDown, this, [this] { ColorPicker_MouseDown(); });
    connect(BDraw, &BevelButton::clicked, this, run);
    connect(PMZoom, &QComboBox::currentIndexChanged, this, [this] { PMZoom_Change(); });
}

void wRoundStamp::ConnectTextGroups() {
    // Each lambda captures its own field pointer by value. A reference to the loop variable would
    // dangle once the loop has ended.
    for (CoupledTextField* field : {TFCenterAngle, TFEspacementH, TFCenterAngleL, TFEspacementL})
        connect(field, &CoupledTextField::TextChange, this,
                [this, field] { CoupledField_TextChange(field); });
}

// The alignment buttons use clicked, not toggled. SetAlignment calls setChecked(), which emits
// toggled but not clicked, and the button being released toggles too; its handler would then press
// it again.
void wRoundStamp::ConnectPictureGroup() {
    connect(BTImage, &BevelButton::clicked, this, [this] { BTImage_Action(); });
    connect(BReveal, &BevelButton::clicked, this, [this] { BReveal_Action(); });
    connect(PicLeft, &BevelButton::clicked, this, [this] { PicLeft_Action(); });
    connect(PicCenter, &BevelButton::clicked, this, [this] { PicCenter_Action(); });
    connect(PicRight, &BevelButton::clicked, this, [this] { PicRight_Action(); });
    connect(BUp, &BevelButton::clicked, this, [this] { BUp_Action(); });
    connect(BDown, &BevelButton::clicked, this, [this] { BDown_Action(); });
    connect(BLeft, &BevelButton::clicked, this, [this] { BLeft_Action(); });
    connect(BRight, &BevelButton::clicked, this, [this] { BRight_Action(); });
    connect(BSave, &BevelButton::clicked, this, [this] { BSave_Action(); });
    connect(BUse, &BevelButton::clicked, this, [this] { BUse_Action(); });
    // QLineEdit has no signal for losing the focus alone, as editingFinished also comes on Return,
    // so the window watches the field's events itself.
    TFReduction->installEventFilter(this);
}

void wRoundStamp::ConnectCanvas() {
    // The painter is passed by reference and is valid only while the canvas paints, so this
    // connection has to stay direct and the handler must not keep the painter.
    connect(Canvas1, &SealCanvas::Paint, this, [this](QPainter& g) { Canvas1_Paint(g); });
    connect(Canvas1, &SealCanvas::MouseMove, this,
            [this](int x, int y) { Canvas1_MouseMove(x, y); });
    connect(Canvas1, &SealCanvas::MouseDown, this,
            [this](int x, int y) { Canvas1_MouseDown(x, y); });
    connect(Canvas1, &SealCanvas::MouseEnter, this, [this] { Canvas1_MouseEnter(); });
    connect(Canvas1, &SealCanvas::MouseExit, this, [this] { Canvas1_MouseExit(); });
}
