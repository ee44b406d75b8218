// The controls of the stamp-and-split window, created in their stacking order
// (a later control lies above an earlier one) at their design positions in
// window coordinates. The group boxes are frames drawn under the controls
// they gather: every control is a child of the window itself, so that a
// control anchored to the right edge may leave its frame when the window
// grows, as the frames stay where they are.

#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "controls/DesignControls.h"
#include "controls/PiecesList.h"
#include "tools/wStampSplit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTreeWidget>

void wStampSplit::Layout() {
    setWindowTitle(Strings::kSplitWindowTitle());
    resize(kDesignSize);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);
}

void wStampSplit::CreateControls() {
    _CreateControls0();
    _CreateControls1();
    AnchorControls();
    SetTabOrder();
    BindControls();
}

QLabel* wStampSplit::MakeLabel(const QString& name, const QRect& geometry, const QString& text) {
    return DesignControls::MakeLabel(this, name, geometry, text);
}

QLineEdit* wStampSplit::MakeField(const QString& name, const QRect& geometry, const QString& hint) {
    return DesignControls::MakeField(this, name, geometry, hint);
}

QCheckBox* wStampSplit::MakeCheckBox(const QString& name, const QRect& geometry,
                                     const QString& text) {
    return DesignControls::MakeCheckBox(this, name, geometry, text);
}

void wStampSplit::_CreateControls0() {
    groupBox2_ = new QGroupBox(QStringLiteral("   "), this);
    groupBox2_->setObjectName(QStringLiteral("GroupBox2"));
    groupBox2_->setGeometry(20, 74, 595, 100);
    lDocNumber_ =
        MakeLabel(QStringLiteral("LDocNumber"), {31, 99, 214, 20}, Strings::KDocumentNumber());
    tfDocNumber_ = MakeField(QStringLiteral("TFDocNumber"), {256, 98, 80, 22}, QString());
    tfDocNumber_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Nine digits at most, nothing else: the numbering reads what was typed.
    tfDocNumber_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), tfDocNumber_));
    cbUseStampCounter_ = MakeCheckBox(QStringLiteral("CBUseStampCounter"), {387, 99, 201, 20},
                                      Strings::kUseStampCounterForWindow());
    cbUseStampCounter_->setChecked(true);
    lOr_ = MakeLabel(QStringLiteral("LOr"), {354, 99, 21, 20}, Strings::kOr());
    lDocName_ = MakeLabel(QStringLiteral("LDocName"), {33, 136, 209, 20}, Strings::kDocumentName());
    tfDocName_ = MakeField(QStringLiteral("TFDocName"), {257, 136, 339, 22}, QString());
    CreatePiecesList();
    bSave_ = new BevelButton(this);
    bSave_->setObjectName(QStringLiteral("bSave"));
    bSave_->setText(Strings::kSave());
    bSave_->setGeometry(495, 680, 120, 22);
    bSave_->setFocusPolicy(Qt::NoFocus);
    bSave_->setFont(DesignControls::Font());
    cbGenerateAllFiles_ = MakeCheckBox(QStringLiteral("CBGenerateAllFiles"), {34, 15, 322, 20},
                                       Strings::kGenerateAllFiles());
    groupBox3_ = new QGroupBox(Strings::kBordereau(), this);
    groupBox3_->setObjectName(QStringLiteral("GroupBox3"));
    groupBox3_->setGeometry(20, 187, 595, 303);
    groupBox3_->setFont(DesignControls::Font());
    groupBox4_ = new QGroupBox(QString(), this);
    groupBox4_->setObjectName(QStringLiteral("GroupBox4"));
    groupBox4_->setGeometry(40, 259, 555, 211);
    cbTxt_ = MakeCheckBox(QStringLiteral("CBTxt"), {374, 212, 221, 20},
                          Strings::kGenerateDocumentListTXT());
    cbBCP_ =
        MakeCheckBox(QStringLiteral("CBBCP"), {40, 212, 243, 20}, Strings::kGenerateDocumentList());
    cbRTF_ =
        MakeCheckBox(QStringLiteral("CBRTF"), {54, 243, 305, 20}, Strings::kPersonalizationRTF());
    lJuridiction_ =
        MakeLabel(QStringLiteral("LJuridiction"), {59, 337, 100, 20}, Strings::kCourt());
    lNumDossier_ =
        MakeLabel(QStringLiteral("LNumDossier"), {59, 304, 100, 20}, Strings::kCaseNumber());
    lAffaire_ = MakeLabel(QStringLiteral("LAffaire"), {59, 272, 100, 20}, Strings::kCase());
    lDate_ = MakeLabel(QStringLiteral("LDate"), {59, 436, 118, 20}, Strings::kDate());
    lDesti_ = MakeLabel(QStringLiteral("LDesti"), {59, 403, 118, 20}, Strings::kDestinataire());
    lResponsable_ =
        MakeLabel(QStringLiteral("LResponsable"), {59, 370, 118, 20}, Strings::kResponsible());
    tfDate_ =
        MakeField(QStringLiteral("TFDate"), {204, 436, 141, 22}, QStringLiteral("_DateEdition"));
    tfJuridiction_ = MakeField(QStringLiteral("TFJuridiction"), {204, 337, 141, 22},
                               QStringLiteral("_Juridiction"));
    tfNumDos_ =
        MakeField(QStringLiteral("TFNumDos"), {204, 304, 141, 22}, QStringLiteral("_NumDossier"));
    tfDestinataire_ = MakeField(QStringLiteral("TFDestinataire"), {204, 403, 298, 22},
                                QStringLiteral("_Destinataire"));
    // The hint names the placeholder with two underscores, as it always did.
    tfResponsable_ = MakeField(QStringLiteral("TFResponsable"), {204, 370, 298, 22},
                               QStringLiteral("__ResponsableDossier"));
}

void wStampSplit::_CreateControls1() {
    tfAffaire_ =
        MakeField(QStringLiteral("TFAffaire"), {204, 272, 374, 22}, QStringLiteral("_NomDossier"));
    cbNumberPages_ =
        MakeCheckBox(QStringLiteral("CBNumberPages"), {34, 43, 190, 20}, Strings::kNumberPages());
    // Lies on GroupBox2's top edge, where its caption of blanks would be.
    cbGenerateDoc_ =
        MakeCheckBox(QStringLiteral("CBGenerateDoc"), {34, 70, 314, 20}, Strings::kGenerateFile());
}

void wStampSplit::CreatePiecesList() {
    lbTitle_ = new QTreeWidget(this);
    lbTitle_->setObjectName(QStringLiteral("LBTitle"));
    lbTitle_->setGeometry(20, 502, 595, 170);
    lbTitle_->setFont(DesignControls::Font());
    PiecesList::SetUp(lbTitle_, ColTitle, Qt::ScrollBarAsNeeded);
}

void wStampSplit::AnchorControls() {
    anchors_ = std::make_unique<Anchors>(kDesignSize);
    using A = Anchors;
    const A::Edges leftTop = A::Left | A::Top;
    const QHash<QWidget*, A::Edges> followRight = {{tfDocNumber_, A::Top | A::Right},
                                                   {tfDocName_, A::Left | A::Top | A::Right},
                                                   {lbTitle_, A::Left | A::Top | A::Right},
                                                   {bSave_, A::Top | A::Right}};
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        anchors_->Add(control, followRight.value(control, leftTop));
}

void wStampSplit::SetTabOrder() {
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
