// The controls of the document list window, created in their stacking order
// (a later control lies above an earlier one) at their design positions in the
// content area.

#include "common/PictureResources.h"
#include "common/Strings.h"
#include "controls/CC1Button.h"
#include "doclist/CadreCanvas.h"
#include "doclist/DocLB.h"
#include "doclist/wTheDocList.h"
#include "windowkit/CounterField.h"
#include "windowkit/DocListContent.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Only the point size is changed, so family and weight follow the platform's general interface
// font.
QFont SmallSystemFont(int points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
    return font;
}

// Works on a copy of the control's own palette, so its other colours stay. Labels paint with
// WindowText and entry fields with Text; setting both lets one helper serve either kind.
void SetTextColour(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    control->setPalette(palette);
}

} // namespace

// The order of calls matters beyond stacking: CreateList chains the tab order through the fields
// made by CreateCounterGroup, and AnchorControls hands over pointers that the earlier steps have
// set.
void wTheDocList::CreateControls() {
    CreateHiddenGroup();
    CreateBar();
    CreateCounterGroup();
    CreateList();
    CreateDebugButton();
    AnchorControls();
}

void wTheDocList::CreateHiddenGroup() {
    // Lies below the window's bottom edge at every size: nothing in it is
    // seen. It holds the etched frame.
    groupBox1_ = new QGroupBox(content_);
    groupBox1_->setObjectName(QStringLiteral("GroupBox1"));
    groupBox1_->setGeometry(20, 756, 1180, 666);
    cadreCanvas1_ = new CadreCanvas(groupBox1_);
    cadreCanvas1_->setObjectName(QStringLiteral("CadreCanvas1"));
    // Design positions are window pixels, also inside the group.
    cadreCanvas1_->setGeometry(775 - 20, 780 - 756, 387, 14);
}

void wTheDocList::CreateBar() {
    rectangleApply_ = new QWidget(content_);
    rectangleApply_->setObjectName(QStringLiteral("RectangleApply"));
    // Meets the list exactly: 87 + 11 = 98 is the list's top, and 789 + 406 = 1195 is its right
    // edge (20 + 1175). Move one and the other has to follow.
    rectangleApply_->setGeometry(789, 87, 406, 11);
    // A plain child widget does not paint its Window colour by itself; without this the strip
    // would not show.
    rectangleApply_->setAutoFillBackground(true);
    QPalette strip = rectangleApply_->palette();
    strip.setColor(QPalette::Window, QColor(0x0000FEu));
    rectangleApply_->setPalette(strip);

    constexpr QRgb kGrey = 0x808080u;
    // Creation order is stacking order here, not left to right. It shows where buttons meet: this
    // one spans 472 to 558 and ccFusion_ starts at 550, so ccFusion_, made later, covers the
    // shared 8 pixels.
    ccTampon_ = MakeButton(472, Strings::kStampOne(), Pictures::simpleStampWhite20(), kGrey);
    ccTampon_->HasMenu = true;
    ccSave_ = MakeButton(834, Strings::kSave1(), Pictures::saveWhite20(), kGrey);
    ccRemove_ = MakeButton(117, Strings::kDelete(), Pictures::moinsWhite20(), kGrey);
    ccFusionIndex_ = MakeButton(727, Strings::kMerge(), Pictures::fusionIndexWhite20(), kGrey);
    // The caption is the same as that of ccFusion_; this second one tells the two buttons apart.
    ccFusionIndex_->Caption2 = Strings::kMerge2();
    ccFusion_ = MakeButton(550, Strings::kMerge(), Pictures::fusionWhite20(), kGrey);
    ccExtraire_ = MakeButton(640, Strings::kExtract(), Pictures::exportWhite20(), kGrey);
    ccApply_ = MakeButton(932, Strings::kApply(), Pictures::checkmarkWhite25(), 0x0000FEu);
    ccApply_->IconCaption = QStringLiteral("\u2713");
    ccAdd_ = MakeButton(20, Strings::kAdd(), Pictures::plusWhite20(), kGrey);

    // The pairs copy the pointers, so this table has to come after the last MakeButton call.
    const QList<std::pair<CC1Button*, const char*>> names = {
        {ccAdd_, "CCAdd"},       {ccRemove_, "CCRemove"},     {ccTampon_, "CCTampon"},
        {ccFusion_, "CCFusion"}, {ccExtraire_, "CCExtraire"}, {ccFusionIndex_, "CCFusionIndex"},
        {ccSave_, "CCSave"},     {ccApply_, "CCApply"}};
    for (const auto& [button, name] : names)
        button->setObjectName(QString::fromLatin1(name));
}

// The buttons share one row and size, so only the left edge is passed. The row ends at 16 + 55 =
// 71, above the strip at 87. QColor ignores the alpha byte of a QRgb, so a background such as
// 0x808080 comes out opaque.
CC1Button* wTheDocList::MakeButton(int left, const QString& caption, const QImage& icon,
                                   QRgb background) {
    auto* button = new CC1Button(content_);
    button->setGeometry(left, 16, 86, 55);
    button->Caption = caption;
    button->Icon = icon;
    button->ButtonBK = QColor(background);
    button->HasBKColor = true;
    return button;
}

// Left to right as on screen, which differs from the creation order in CreateBar.
QList<CC1Button*> wTheDocList::BarButtons() const {
    return {ccAdd_,      ccRemove_,      ccTampon_, ccFusion_,
            ccExtraire_, ccFusionIndex_, ccSave_,   ccApply_};
}

// Base and text colours are both fixed, so the digits stay black on white even under a dark system
// theme.
QLineEdit* wTheDocList::MakeField(const QRect& geometry, const QString& tooltip) {
    auto* field = new QLineEdit(content_);
    field->setGeometry(geometry);
    field->setToolTip(tooltip);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrame(true);
    field->setFont(SmallSystemFont(10));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    field->setPalette(palette);
    return field;
}

void wTheDocList::CreateCounterGroup() {
    tfSuffix_ = MakeField(QRect(420, 18, 40, 20), Strings::kDefineTheSuffix());
    tfSuffix_->setObjectName(QStringLiteral("TFSuffix"));
    tfPrefix_ = MakeField(QRect(276, 18, 40, 20), Strings::kDefineThePrefix());
    tfPrefix_->setObjectName(QStringLiteral("TFPrefix"));
    tfCounter_ = MakeField(QRect(328, 18, 80, 20), Strings::kDefineTheCounter());
    tfCounter_->setObjectName(QStringLiteral("TFCounter"));
    // Replaces the 10-point font that MakeField has set.
    tfCounter_->setFont(SmallSystemFont(11));
    // Takes the field by reference, so tfCounter_ must be created first.
    counterField_ = new CounterField(state_, *tfCounter_);

    lCompteur_ = new QLabel(Strings::kCounter(), content_);
    lCompteur_->setObjectName(QStringLiteral("LCompteur"));
    lCompteur_->setGeometry(215, 20, 70, 20);
    // Keeps QLabel from reading a caption that looks like markup as rich text.
    lCompteur_->setTextFormat(Qt::PlainText);
    lCompteur_->setFont(SmallSystemFont(10));
    SetTextColour(lCompteur_, QColor(0xFFFEFEu));
}

void wTheDocList::CreateList() {
    docLB_ = new ::DocLB(content_);
    docLB_->setGeometry(20, 98, 1175, 582);

    labelNbDoc_ = new QLabel(QStringLiteral("Untitled"), content_);
    labelNbDoc_->setObjectName(QStringLiteral("LabelNbDoc"));
    labelNbDoc_->setGeometry(1006, 679, 173, 20);
    labelNbDoc_->setTextFormat(Qt::PlainText);
    labelNbDoc_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labelNbDoc_->setFont(SmallSystemFont(11));

    // The buttons take no focus; the fields and the list in this order.
    setTabOrder(tfSuffix_, tfPrefix_);
    // Each call puts its second widget right after its first, so the pairs must run from the front
    // of the chain to its end.
    setTabOrder(tfPrefix_, tfCounter_);
    setTabOrder(tfCounter_, docLB_);
}

void wTheDocList::CreateDebugButton() {
    bDebugFTP_ = new QPushButton(QStringLiteral("DebugTestFtp"), content_);
    bDebugFTP_->setObjectName(QStringLiteral("bDebugFTP"));
    bDebugFTP_->setGeometry(1053, 20, 95, 20);
}

// The list is tied to all four edges, so it takes up the change when the window is resized; the
// others here keep their size. Controls not named, such as the remaining bar buttons and the
// counter fields, get no anchor.
void wTheDocList::AnchorControls() {
    anchors_ = std::make_unique<Anchors>(kDesignSize);
    anchors_->Add(ccApply_, Anchors::Right | Anchors::Top);
    anchors_->Add(rectangleApply_, Anchors::Right | Anchors::Top);
    anchors_->Add(docLB_, Anchors::Left | Anchors::Top | Anchors::Right | Anchors::Bottom);
    anchors_->Add(labelNbDoc_, Anchors::Right | Anchors::Bottom);
    anchors_->Add(groupBox1_, Anchors::Left | Anchors::Bottom);
}
