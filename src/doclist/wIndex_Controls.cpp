// The controls of the merge-and-index window at their design places in window
// coordinates: the run's options (one IndexOptionsForm, laid over the window's
// top), the pieces list and the two buttons. A control anchored to the right
// edge may leave its frame as the window grows.

#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "controls/DesignControls.h"
#include "controls/PiecesList.h"
#include "doclist/wIndex.h"
#include "windowkit/Anchors.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QTreeWidget>

void wIndex::Layout() {
    setWindowTitle(Strings::kIndex());
    resize(kDesignSize);
    // The minimum height of 700 lets the window shrink six pixels below its design height of 706.
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);
    // A close button only, no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
}

// The order matters: AnchorControls walks the children that _CreateControls0 made, and
// BindControls comes last so that values set while building, such as the tick on CBRTF, reach no
// handler of this window.
void wIndex::CreateControls() {
    _CreateControls0();
    AnchorControls();
    SetTabOrder();
    BindControls();
}

BevelButton* wIndex::MakeButton(const QString& name, const QRect& geometry, const QString& text) {
    auto* button = new BevelButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setGeometry(geometry);
    // Without a focus policy a click leaves the keyboard focus in the field being edited, and the
    // button stays out of the tab chain.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(DesignControls::Font());
    return button;
}

IndexOptionsForm::Design wIndex::FormDesign() {
    IndexOptionsForm::Design d;
    // The height of 488 is also the y at which CreatePiecesList puts the list, so the form ends
    // where the list begins; change both together.
    d.size = {kDesignSize.width(), 488};
    d.groupBox2 = {20, 69, 595, 98};
    d.lDocNumber = {31, 94, 214, 20};
    d.tfDocNumber = {256, 93, 80, 22};
    d.cbUseStampCounter = {387, 94, 201, 20};
    d.lOr = {354, 94, 21, 20};
    d.lDocName = {33, 129, 209, 20};
    d.tfDocName = {256, 129, 339, 22};
    d.cbGenerateAllFiles = {30, 14, 322, 20};
    d.cbNumberPages = {30, 39, 190, 20};
    d.cbGenerateDoc = {30, 66, 301, 20};
    d.groupBox3 = {20, 176, 595, 298};
    // Lies inside groupBox3: its right edge is 40 + 555 = 595 against 615, its bottom 228 + 225 =
    // 453 against 474.
    d.listFrame = {40, 228, 555, 225};
    d.listFrameName = QStringLiteral("GroupBox1");
    d.listFrameTitle = QStringLiteral("   ");
    d.cbTxt = {376, 197, 221, 20};
    d.cbBCP = {50, 197, 243, 20};
    d.cbRTF = {54, 224, 280, 20};
    d.lAffaire = {91, 252, 100, 20};
    d.lNumDossier = {91, 284, 100, 20};
    d.lJuridiction = {91, 317, 100, 20};
    d.lResponsable = {91, 350, 118, 20};
    d.lDesti = {91, 383, 118, 20};
    d.lDate = {91, 416, 118, 20};
    d.tfAffaire = {212, 252, 370, 22};
    d.tfNumDos = {212, 284, 141, 22};
    d.tfJuridiction = {212, 317, 141, 22};
    d.tfResponsable = {212, 350, 298, 22};
    d.tfDestinataire = {212, 383, 298, 22};
    d.tfDate = {212, 416, 141, 22};
    return d;
}

void wIndex::_CreateControls0() {
    form_ = new IndexOptionsForm(this, FormDesign());
    TakeFormControls();
    cbRTF_->setChecked(true);
    bSave_ = MakeButton(QStringLiteral("bSave"), {515, 671, 100, 22}, Strings::kSave());
    CreatePiecesList();
    btnCancel_ = MakeButton(QStringLiteral("BtnCancel"), {395, 671, 100, 22}, Strings::kCancel());
}

// Caches the form's pointers. It needs form_ built and must run before anything uses accessors
// such as TFDocNumber() or CBTxt(), which return these members and give null until then.
void wIndex::TakeFormControls() {
    cbBCP_ = form_->CBBCP();
    cbGenerateAllFiles_ = form_->CBGenerateAllFiles();
    cbGenerateDoc_ = form_->CBGenerateDoc();
    cbRTF_ = form_->CBRTF();
    cbTxt_ = form_->CBTxt();
    cbUseStampCounter_ = form_->CBUseStampCounter();
    tfAffaire_ = form_->TFAffaire();
    tfDate_ = form_->TFDate();
    tfDestinataire_ = form_->TFDestinataire();
    tfDocName_ = form_->TFDocName();
    tfDocNumber_ = form_->TFDocNumber();
    tfJuridiction_ = form_->TFJuridiction();
    tfNumDos_ = form_->TFNumDos();
    tfResponsable_ = form_->TFResponsable();
}

void wIndex::CreatePiecesList() {
    lbTitle_ = new QTreeWidget(this);
    lbTitle_->setObjectName(QStringLiteral("LBTitle"));
    // The list ends at 488 + 170 = 658, which leaves 13 pixels above the buttons at 671.
    lbTitle_->setGeometry(20, 488, 595, 170);
    lbTitle_->setFont(DesignControls::Font());
    PiecesList::SetUp(lbTitle_, ColTitle, Qt::ScrollBarAlwaysOn);
}

void wIndex::AnchorControls() {
    anchors_ = std::make_unique<Anchors>(kDesignSize);
    using A = Anchors;
    const A::Edges leftTop = A::Left | A::Top;
    const QHash<QWidget*, A::Edges> edges = {{form_, A::Left | A::Top | A::Right},
                                             {lbTitle_, A::Left | A::Top | A::Right | A::Bottom},
                                             {btnCancel_, A::Top | A::Right},
                                             {bSave_, A::Top | A::Right}};
    // Only direct children are added, since anchors here work in window coordinates; controls
    // nested in the form move with it. A child missing from the table keeps to the left and top
    // edges.
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        anchors_->Add(control, edges.value(control, leftTop));
}

void wIndex::SetTabOrder() {
    // Links the list after the form's last control; the order inside the form is left to the form.
    setTabOrder(form_->LastInTabOrder(), lbTitle_);
}

void wIndex::BindControls() {
    // textChanged also fires for setText, so a number set by Event_Open can reach the handler just
    // as typing does.
    connect(TFDocNumber(), &QLineEdit::textChanged, this, [this] { TFDocNumber_TextChange(); });
    const QList<std::pair<QCheckBox*, void (wIndex::*)()>> boxes = {
        {CBTxt(), &wIndex::CBTxt_Action},
        {CBBCP(), &wIndex::CBBCP_Action},
        {CBUseStampCounter(), &wIndex::CBUseStampCounter_Action},
        {CBGenerateAllFiles(), &wIndex::CBGenerateAllFiles_Action},
        {CBGenerateDoc(), &wIndex::CBGenerateDoc_Action}};
    // toggled fires on setChecked as well as on a click, which Event_Open relies on for the
    // counter box, but not when the state stays the same. The handler is copied into the lambda
    // because the table dies when this function returns, and the named capture is needed since
    // C++17 cannot capture a structured binding directly.
    for (const auto& [box, handler] : boxes)
        connect(box, &QCheckBox::toggled, this, [this, handler = handler] { (this->*handler)(); });
    connect(lbTitle_, &QTreeWidget::itemSelectionChanged, this, [this] { LBTitle_Change(); });
    connect(bSave_, &QToolButton::clicked, this, [this] { bSave_Action(); });
    connect(btnCancel_, &QToolButton::clicked, this, [this] { BtnCancel_Action(); });
}
