// The 30 controls of the merge-and-index window, created in their order (a
// later control lies above an earlier one: CBGenerateDoc and CBRTF lie on the
// top edge of the group box they title) at their design places in window
// coordinates. The group boxes are frames drawn under the controls they
// gather: every control is a child of the window itself, so that a control
// anchored to the right edge may leave its frame as the window grows.

#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "controls/DesignControls.h"
#include "controls/PiecesList.h"
#include "doclist/wIndex.h"
#include "windowkit/Anchors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

void wIndex::Layout() {
    setWindowTitle(Strings::kIndex());
    resize(kDesignSize);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);
    // A close button only, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
}

void wIndex::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    AnchorControls();
    SetTabOrder();
    BindControls();
}

QLabel* wIndex::MakeLabel(const QString& name, const QRect& geometry, const QString& text) {
    return DesignControls::MakeLabel(this, name, geometry, text);
}

QLineEdit* wIndex::MakeField(const QString& name, const QRect& geometry, const QString& hint) {
    return DesignControls::MakeField(this, name, geometry, hint);
}

QCheckBox* wIndex::MakeCheckBox(const QString& name, const QRect& geometry, const QString& text) {
    return DesignControls::MakeCheckBox(this, name, geometry, text);
}

QGroupBox* wIndex::MakeGroupBox(const QString& name, const QRect& geometry, const QString& title) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(DesignControls::Font());
    return box;
}

BevelButton* wIndex::MakeButton(const QString& name, const QRect& geometry, const QString& text) {
    auto* button = new BevelButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(DesignControls::Font());
    return button;
}

void wIndex::_CreateControls0() {
    groupBox3_ =
        MakeGroupBox(QStringLiteral("GroupBox3"), {20, 176, 595, 298}, Strings::kBordereau());
    groupBox1_ =
        MakeGroupBox(QStringLiteral("GroupBox1"), {40, 228, 555, 225}, QStringLiteral("   "));
    lDate_ = MakeLabel(QStringLiteral("LDate"), {91, 416, 118, 20}, Strings::kDate());
    lDesti_ = MakeLabel(QStringLiteral("LDesti"), {91, 383, 118, 20}, Strings::kDestinataire());
    lResponsable_ =
        MakeLabel(QStringLiteral("LResponsable"), {91, 350, 118, 20}, Strings::kResponsible());
    lJuridiction_ =
        MakeLabel(QStringLiteral("LJuridiction"), {91, 317, 100, 20}, Strings::kCourt());
    lNumDossier_ =
        MakeLabel(QStringLiteral("LNumDossier"), {91, 284, 100, 20}, Strings::kCaseNumber());
    lAffaire_ = MakeLabel(QStringLiteral("LAffaire"), {91, 252, 100, 20}, Strings::kCase());
    tfDate_ =
        MakeField(QStringLiteral("TFDate"), {212, 416, 141, 22}, QStringLiteral("_DateEdition"));
    tfDestinataire_ = MakeField(QStringLiteral("TFDestinataire"), {212, 383, 298, 22},
                                QStringLiteral("_Destinataire"));
    // The hint names the placeholder with two underscores, as it always did.
    tfResponsable_ = MakeField(QStringLiteral("TFResponsable"), {212, 350, 298, 22},
                               QStringLiteral("__ResponsableDossier"));
    tfJuridiction_ = MakeField(QStringLiteral("TFJuridiction"), {212, 317, 141, 22},
                               QStringLiteral("_Juridiction"));
    tfNumDos_ =
        MakeField(QStringLiteral("TFNumDos"), {212, 284, 141, 22}, QStringLiteral("_NumDossier"));
    tfAffaire_ =
        MakeField(QStringLiteral("TFAffaire"), {212, 252, 370, 22}, QStringLiteral("_NomDossier"));
    cbTxt_ = MakeCheckBox(QStringLiteral("CBTxt"), {376, 197, 221, 20},
                          Strings::kGenerateDocumentListTXT());
    cbBCP_ =
        MakeCheckBox(QStringLiteral("CBBCP"), {50, 197, 243, 20}, Strings::kGenerateDocumentList());
    cbRTF_ =
        MakeCheckBox(QStringLiteral("CBRTF"), {54, 224, 280, 20}, Strings::kPersonalizationRTF());
    cbRTF_->setChecked(true);
    bSave_ = MakeButton(QStringLiteral("bSave"), {515, 671, 100, 22}, Strings::kSave());
    groupBox2_ =
        MakeGroupBox(QStringLiteral("GroupBox2"), {20, 69, 595, 98}, QStringLiteral("   "));
    lDocNumber_ =
        MakeLabel(QStringLiteral("LDocNumber"), {31, 94, 214, 20}, Strings::KDocumentNumber());
    tfDocNumber_ = MakeField(QStringLiteral("TFDocNumber"), {256, 93, 80, 22}, QString());
    tfDocNumber_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Nine digits at most, nothing else, shown as typed: the numbering reads
    // the number the user entered.
    tfDocNumber_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), tfDocNumber_));
    cbUseStampCounter_ = MakeCheckBox(QStringLiteral("CBUseStampCounter"), {387, 94, 201, 20},
                                      Strings::kUseStampCounterForWindow());
    cbUseStampCounter_->setChecked(true);
    lOr_ = MakeLabel(QStringLiteral("LOr"), {354, 94, 21, 20}, Strings::kOr());
    lDocName_ = MakeLabel(QStringLiteral("LDocName"), {33, 129, 209, 20}, Strings::kDocumentName());
    tfDocName_ = MakeField(QStringLiteral("TFDocName"), {256, 129, 339, 22}, QString());
    CreatePiecesList();
    btnCancel_ = MakeButton(QStringLiteral("BtnCancel"), {395, 671, 100, 22}, Strings::kCancel());
    cbNumberPages_ =
        MakeCheckBox(QStringLiteral("CBNumberPages"), {30, 39, 190, 20}, Strings::kNumberPages());
    cbGenerateAllFiles_ = MakeCheckBox(QStringLiteral("CBGenerateAllFiles"), {30, 14, 322, 20},
                                       Strings::kGenerateAllFiles());
}

void wIndex::_CreateControls1() {
    // Lies on GroupBox2's top edge, where its caption of blanks would be.
    cbGenerateDoc_ =
        MakeCheckBox(QStringLiteral("CBGenerateDoc"), {30, 66, 301, 20}, Strings::kGenerateFile());
}

void wIndex::CreatePiecesList() {
    lbTitle_ = new QTreeWidget(this);
    lbTitle_->setObjectName(QStringLiteral("LBTitle"));
    lbTitle_->setGeometry(20, 488, 595, 170);
    lbTitle_->setFont(DesignControls::Font());
    PiecesList::SetUp(lbTitle_, ColTitle, Qt::ScrollBarAlwaysOn);
}

void wIndex::AnchorControls() {
    anchors_ = std::make_unique<Anchors>(kDesignSize);
    using A = Anchors;
    const A::Edges leftTop = A::Left | A::Top;
    const QHash<QWidget*, A::Edges> edges = {{tfDocNumber_, A::Top | A::Right},
                                             {tfDocName_, A::Left | A::Top | A::Right},
                                             {lbTitle_, A::Left | A::Top | A::Right | A::Bottom},
                                             {btnCancel_, A::Top | A::Right},
                                             {bSave_, A::Top | A::Right}};
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        anchors_->Add(control, edges.value(control, leftTop));
}

void wIndex::SetTabOrder() {
    const QList<QWidget*> order = {cbGenerateAllFiles_,
                                   cbNumberPages_,
                                   cbGenerateDoc_,
                                   tfDocNumber_,
                                   cbUseStampCounter_,
                                   tfDocName_,
                                   cbBCP_,
                                   cbTxt_,
                                   cbRTF_,
                                   tfAffaire_,
                                   tfNumDos_,
                                   tfJuridiction_,
                                   tfResponsable_,
                                   tfDestinataire_,
                                   tfDate_,
                                   lbTitle_};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void wIndex::BindControls() {
    connect(tfDocNumber_, &QLineEdit::textChanged, this, [this] { TFDocNumber_TextChange(); });
    const QList<std::pair<QCheckBox*, void (wIndex::*)()>> boxes = {
        {cbTxt_, &wIndex::CBTxt_Action},
        {cbBCP_, &wIndex::CBBCP_Action},
        {cbUseStampCounter_, &wIndex::CBUseStampCounter_Action},
        {cbGenerateAllFiles_, &wIndex::CBGenerateAllFiles_Action},
        {cbGenerateDoc_, &wIndex::CBGenerateDoc_Action}};
    for (const auto& [box, handler] : boxes)
        connect(box, &QCheckBox::toggled, this, [this, handler = handler] { (this->*handler)(); });
    connect(lbTitle_, &QTreeWidget::itemSelectionChanged, this, [this] { LBTitle_Change(); });
    connect(bSave_, &QToolButton::clicked, this, [this] { bSave_Action(); });
    connect(btnCancel_, &QToolButton::clicked, this, [this] { BtnCancel_Action(); });
}
