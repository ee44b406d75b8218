// The controls of the stamp-and-split window at their design positions in
// window coordinates: the split's options (one IndexOptionsForm, laid over the
// window's top), the pieces list and the Save button. A control anchored to
// the right edge may leave its frame when the window grows, as the frames
// stay where they are.

#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "controls/DesignControls.h"
#include "controls/PiecesList.h"
#include "tools/wStampSplit.h"

#include <QHash>
#include <QTreeWidget>

void wStampSplit::Layout() {
    setWindowTitle(Strings::kSplitWindowTitle());
    resize(kDesignSize);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);
}

void wStampSplit::CreateControls() {
    _CreateControls0();
    AnchorControls();
    SetTabOrder();
    BindControls();
}

IndexOptionsForm::Design wStampSplit::FormDesign() {
    IndexOptionsForm::Design d;
    d.size = {kDesignSize.width(), 502};
    d.groupBox2 = {20, 74, 595, 100};
    d.lDocNumber = {31, 99, 214, 20};
    d.tfDocNumber = {256, 98, 80, 22};
    d.cbUseStampCounter = {387, 99, 201, 20};
    d.lOr = {354, 99, 21, 20};
    d.lDocName = {33, 136, 209, 20};
    d.tfDocName = {257, 136, 339, 22};
    d.cbGenerateAllFiles = {34, 15, 322, 20};
    d.cbNumberPages = {34, 43, 190, 20};
    d.cbGenerateDoc = {34, 70, 314, 20};
    d.groupBox3 = {20, 187, 595, 303};
    d.listFrame = {40, 259, 555, 211};
    d.listFrameName = QStringLiteral("GroupBox4");
    d.cbTxt = {374, 212, 221, 20};
    d.cbBCP = {40, 212, 243, 20};
    d.cbRTF = {54, 243, 305, 20};
    d.lAffaire = {59, 272, 100, 20};
    d.lNumDossier = {59, 304, 100, 20};
    d.lJuridiction = {59, 337, 100, 20};
    d.lResponsable = {59, 370, 118, 20};
    d.lDesti = {59, 403, 118, 20};
    d.lDate = {59, 436, 118, 20};
    d.tfAffaire = {204, 272, 374, 22};
    d.tfNumDos = {204, 304, 141, 22};
    d.tfJuridiction = {204, 337, 141, 22};
    d.tfResponsable = {204, 370, 298, 22};
    d.tfDestinataire = {204, 403, 298, 22};
    d.tfDate = {204, 436, 141, 22};
    // The numbering's frame and the fields' frame in the window's own font.
    d.framesInDesignFont = false;
    return d;
}

void wStampSplit::_CreateControls0() {
    form_ = new IndexOptionsForm(this, FormDesign());
    CreatePiecesList();
    bSave_ = new BevelButton(this);
    bSave_->setObjectName(QStringLiteral("bSave"));
    bSave_->setText(Strings::kSave());
    bSave_->setGeometry(495, 680, 120, 22);
    bSave_->setFocusPolicy(Qt::NoFocus);
    bSave_->setFont(DesignControls::Font());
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
    const QHash<QWidget*, A::Edges> followRight = {{form_, A::Left | A::Top | A::Right},
                                                   {lbTitle_, A::Left | A::Top | A::Right},
                                                   {bSave_, A::Top | A::Right}};
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        anchors_->Add(control, followRight.value(control, leftTop));
}

void wStampSplit::SetTabOrder() {
    setTabOrder(form_->LastInTabOrder(), lbTitle_);
}
