/*
 * Builds the option controls from a Design's rectangles and turns their states into the values a
 * run needs. The order of construction matters: frames come before what lies on them, and the
 * anchors and the tab order need every control to exist. Later resizes go through the Anchors,
 * while AnyOutputTicked, Lists and Header read the controls afresh at each call.
 */
#include "windowkit/IndexOptionsForm.h"

#include "common/Strings.h"
#include "controls/DesignControls.h"
#include "windowkit/Anchors.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

IndexOptionsForm::IndexOptionsForm(QWidget* window, const Design& design) : QWidget(window) {
    setObjectName(QStringLiteral("IndexOptionsForm"));
    setGeometry(QRect(QPoint(0, 0), design.size));
    // Frames before the controls that lie on them: a later control lies above
    // an earlier one.
    CreateNumbering(design);
    // Must precede CreateHeaderFields: fields made first would lie under the list frame, which
    // would then take their mouse clicks.
    CreateList(design);
    CreateHeaderFields(design);
    // Lies on GroupBox2's top edge, where its caption of blanks would be.
    cbGenerateDoc_ = DesignControls::MakeCheckBox(this, QStringLiteral("CBGenerateDoc"),
                                                  design.cbGenerateDoc, Strings::kGenerateFile());
    // Runs after the last control is made, because it walks the form's direct children and would
    // miss one created later.
    AnchorControls(design);
    SetTabOrder();
}

// Defined here because the header only forward-declares Anchors, and unique_ptr needs the complete
// type to delete it.
IndexOptionsForm::~IndexOptionsForm() = default;

// The frame's parent is the form, so the controls it seems to hold are its siblings: hiding,
// disabling or moving the frame does not carry them along.
QGroupBox* IndexOptionsForm::MakeFrame(const QString& name, const QRect& geometry,
                                       const QString& title, bool designFont) {
    auto* box = new QGroupBox(title, this);
    box->setObjectName(name);
    box->setGeometry(geometry);
    if (designFont)
        box->setFont(DesignControls::Font());
    return box;
}

void IndexOptionsForm::CreateNumbering(const Design& design) {
    using namespace DesignControls;
    groupBox2_ = MakeFrame(QStringLiteral("GroupBox2"), design.groupBox2, QStringLiteral("   "),
                           design.framesInDesignFont);
    lDocNumber_ = MakeLabel(this, QStringLiteral("LDocNumber"), design.lDocNumber,
                            Strings::KDocumentNumber());
    // The validator's pattern also admits zero digits, so an empty field counts as acceptable
    // input. The largest entry, 999999999, still fits a signed 32-bit integer.
    tfDocNumber_ = MakeField(this, QStringLiteral("TFDocNumber"), design.tfDocNumber, QString());
    tfDocNumber_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Nine digits at most, nothing else, shown as typed: the numbering reads
    // the number the user entered.
    tfDocNumber_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), tfDocNumber_));
    cbUseStampCounter_ =
        MakeCheckBox(this, QStringLiteral("CBUseStampCounter"), design.cbUseStampCounter,
                     Strings::kUseStampCounterForWindow());
    // Ticked during construction, before a window can connect to the box, so no handler of the
    // window hears of this starting state.
    cbUseStampCounter_->setChecked(true);
    lOr_ = MakeLabel(this, QStringLiteral("LOr"), design.lOr, Strings::kOr());
    lDocName_ =
        MakeLabel(this, QStringLiteral("LDocName"), design.lDocName, Strings::kDocumentName());
    tfDocName_ = MakeField(this, QStringLiteral("TFDocName"), design.tfDocName, QString());
    cbGenerateAllFiles_ = MakeCheckBox(this, QStringLiteral("CBGenerateAllFiles"),
                                       design.cbGenerateAllFiles, Strings::kGenerateAllFiles());
    cbNumberPages_ = MakeCheckBox(this, QStringLiteral("CBNumberPages"), design.cbNumberPages,
                                  Strings::kNumberPages());
}

void IndexOptionsForm::CreateList(const Design& design) {
    using namespace DesignControls;
    // This frame takes the design font in every window; the list frame below follows
    // framesInDesignFont, as GroupBox2 does.
    groupBox3_ =
        MakeFrame(QStringLiteral("GroupBox3"), design.groupBox3, Strings::kBordereau(), true);
    listFrame_ = MakeFrame(design.listFrameName, design.listFrame, design.listFrameTitle,
                           design.framesInDesignFont);
    cbTxt_ = MakeCheckBox(this, QStringLiteral("CBTxt"), design.cbTxt,
                          Strings::kGenerateDocumentListTXT());
    cbBCP_ =
        MakeCheckBox(this, QStringLiteral("CBBCP"), design.cbBCP, Strings::kGenerateDocumentList());
    cbRTF_ =
        MakeCheckBox(this, QStringLiteral("CBRTF"), design.cbRTF, Strings::kPersonalizationRTF());
}

void IndexOptionsForm::CreateHeaderFields(const Design& design) {
    using namespace DesignControls;
    lAffaire_ = MakeLabel(this, QStringLiteral("LAffaire"), design.lAffaire, Strings::kCase());
    lNumDossier_ =
        MakeLabel(this, QStringLiteral("LNumDossier"), design.lNumDossier, Strings::kCaseNumber());
    lJuridiction_ =
        MakeLabel(this, QStringLiteral("LJuridiction"), design.lJuridiction, Strings::kCourt());
    lResponsable_ = MakeLabel(this, QStringLiteral("LResponsable"), design.lResponsable,
                              Strings::kResponsible());
    lDesti_ = MakeLabel(this, QStringLiteral("LDesti"), design.lDesti, Strings::kDestinataire());
    lDate_ = MakeLabel(this, QStringLiteral("LDate"), design.lDate, Strings::kDate());
    tfAffaire_ = MakeField(this, QStringLiteral("TFAffaire"), design.tfAffaire,
                           QStringLiteral("_NomDossier"));
    tfNumDos_ =
        MakeField(this, QStringLiteral("TFNumDos"), design.tfNumDos, QStringLiteral("_NumDossier"));
    tfJuridiction_ = MakeField(this, QStringLiteral("TFJuridiction"), design.tfJuridiction,
                               QStringLiteral("_Juridiction"));
    // The hint names the placeholder with two underscores, as it always did.
    tfResponsable_ = MakeField(this, QStringLiteral("TFResponsable"), design.tfResponsable,
                               QStringLiteral("__ResponsableDossier"));
    tfDestinataire_ = MakeField(this, QStringLiteral("TFDestinataire"), design.tfDestinataire,
                                QStringLiteral("_Destinataire"));
    tfDate_ =
        MakeField(this, QStringLiteral("TFDate"), design.tfDate, QStringLiteral("_DateEdition"));
}

// The first number is tied to the right edge but not the left, the document name to both, and
// every other child to the left and top. Only direct children are taken, since widgets inside a
// control are laid out by that control. A new control gets the left and top edges unless it is
// named here.
void IndexOptionsForm::AnchorControls(const Design& design) {
    anchors_ = std::make_unique<Anchors>(design.size);
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const Anchors::Edges edges = control == tfDocNumber_ ? Anchors::Top | Anchors::Right
                                     : control == tfDocName_
                                         ? Anchors::Left | Anchors::Top | Anchors::Right
                                         : Anchors::Left | Anchors::Top;
        anchors_->Add(control, edges);
    }
}

// Each call places one control right after its predecessor, so the pairs are linked from front to
// back: 15 controls take 14 calls. Without this the focus would follow the order of creation, in
// which the first number comes early and CBGenerateDoc last. LastInTabOrder names tfDate_
// directly, so a control appended to this list has to be returned there too.
void IndexOptionsForm::SetTabOrder() {
    const QList<QWidget*> order = {
        cbGenerateAllFiles_, cbNumberPages_, cbGenerateDoc_, tfDocNumber_,    cbUseStampCounter_,
        tfDocName_,          cbBCP_,         cbTxt_,         cbRTF_,          tfAffaire_,
        tfNumDos_,           tfJuridiction_, tfResponsable_, tfDestinataire_, tfDate_};
    for (int i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void IndexOptionsForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The anchors are created late in the constructor; a resize delivered before that has nothing
    // to move.
    if (anchors_)
        anchors_->Apply(size());
}

bool IndexOptionsForm::AnyOutputTicked() const {
    return cbGenerateAllFiles_->isChecked() || cbGenerateDoc_->isChecked() || cbBCP_->isChecked() ||
           cbTxt_->isChecked();
}

// Only cbBCP_ decides: with cbTxt_ ticked alone, the fields are disabled. The constructor neither
// calls nor connects this, so the fields follow the box only when a caller runs it.
void IndexOptionsForm::EnableListFields() {
    DesignControls::SetEnabled(
        {cbRTF_, tfAffaire_, tfNumDos_, tfJuridiction_, tfResponsable_, tfDestinataire_, tfDate_},
        cbBCP_->isChecked());
}

// The values are matched by position, text list first; all three are booleans, so a swap would
// still compile. The personalisation is reported as ticked even while its box is disabled, so it
// counts only together with the second value.
DocumentsList::Forms IndexOptionsForm::Lists() const {
    return {cbTxt_->isChecked(), cbBCP_->isChecked(), cbRTF_->isChecked()};
}

// Also matched by position, and all six are strings. The date comes before the addressee here, the
// reverse of the tab order. Texts are passed on untrimmed, and an empty field gives an empty
// string.
DocumentsList::Header IndexOptionsForm::Header() const {
    return {tfAffaire_->text(),     tfNumDos_->text(), tfJuridiction_->text(),
            tfResponsable_->text(), tfDate_->text(),   tfDestinataire_->text()};
}

QWidget* IndexOptionsForm::LastInTabOrder() const {
    return tfDate_;
}
