// The page extraction window's controls, at their places in a window of the
// design size, anchored to the edges they follow when it is resized.

#include "common/Strings.h"
#include "controls/BevelButton.h"
#include "tools/ExtractionList.h"
#include "tools/wSplit.h"
#include "windowkit/Anchors.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace {

using Edge = Anchors::Edge;

QFont SmallFont() {
    QFont font;
    font.setPointSize(11);
    return font;
}

// With no focus policy, a click leaves the keyboard focus where it was and Tab passes the button
// by, which is why SetTabOrder names neither button.
BevelButton* MakeButton(QWidget* parent, const QString& name, const QString& text) {
    auto* button = new BevelButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

QLabel* wSplit::MakeLabel(const QString& name, const QRect& place, const QString& text) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->setFont(SmallFont());
    label->setGeometry(place);
    return label;
}

// The anchors object comes first because each control is added to it once it has its place.
// BindControls and SetTabOrder come last, since they use the control pointers set here.
void wSplit::CreateControls() {
    anchors_ = std::make_unique<Anchors>(kDesignSize);
    bExtract_ = MakeButton(this, QStringLiteral("bExtract"), Strings::kExtract());
    bExtract_->setGeometry(480, 358, 100, 22);
    // Stays disabled until UpdateButtons finds a name in each row, both pages non-zero and the
    // last page not before the first.
    bExtract_->setEnabled(false);
    anchors_->Add(bExtract_, Edge::Right | Edge::Bottom);

    lbDoc_ = new ExtractionList({ColFrom, ColTo}, this);
    lbDoc_->setObjectName(QStringLiteral("LBDoc"));
    lbDoc_->setGeometry(20, 107, 560, 235);
    lbDoc_->setFont(SmallFont());
    // Needs the geometry set above, because its column widths are taken from the viewport's width.
    LBDoc_Open();
    anchors_->Add(lbDoc_, Edge::Left | Edge::Top | Edge::Right | Edge::Bottom);

    tfNumber_ = new QLineEdit(this);
    tfNumber_->setObjectName(QStringLiteral("TFNumber"));
    tfNumber_->setFont(SmallFont());
    tfNumber_->setGeometry(180, 70, 50, 22);
    tfNumber_->setPlaceholderText(QStringLiteral("2"));
    // Up to six digits pass, and so does an empty field, so editingFinished is still emitted when
    // the number is erased. A number such as 999999 can be typed; TFNumber_LostFocus then cuts it
    // down to kMaxRows.
    tfNumber_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), tfNumber_));
    tfNumber_->setAttribute(Qt::WA_MacShowFocusRect, false);
    anchors_->Add(tfNumber_, Edge::Left | Edge::Top);

    label1_ = MakeLabel(QStringLiteral("Label1"), {20, 71, 152, 20}, Strings::kNumberOfDocument());
    anchors_->Add(label1_, Edge::Left | Edge::Top);
    label2_ = MakeLabel(QStringLiteral("Label2"), {20, 14, 127, 20}, Strings::kDocument());
    anchors_->Add(label2_, Edge::Left | Edge::Top);

    tfName_ = new QPlainTextEdit(this);
    tfName_->setObjectName(QStringLiteral("TFName"));
    tfName_->setFont(SmallFont());
    tfName_->setReadOnly(true);
    tfName_->setTabChangesFocus(true);
    tfName_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tfName_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tfName_->setGeometry(180, 14, 400, 44);
    anchors_->Add(tfName_, Edge::Left | Edge::Top | Edge::Right);

    checkBox1_ = new QCheckBox(Strings::kExtractEachPage(), this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox1_->setFont(SmallFont());
    checkBox1_->setGeometry(408, 71, 172, 20);
    anchors_->Add(checkBox1_, Edge::Top | Edge::Right);

    // Empty until bExtract_Action writes the chosen folder into it.
    lDestiFolder_ = MakeLabel(QStringLiteral("LDestiFolder"), {20, 358, 308, 20}, {});
    anchors_->Add(lDestiFolder_, Edge::Left | Edge::Right | Edge::Bottom);
    lPages_ = MakeLabel(QStringLiteral("LPages"), {20, 40, 127, 20}, {});
    anchors_->Add(lPages_, Edge::Left | Edge::Top);

    btnCancel_ = MakeButton(this, QStringLiteral("BtnCancel"), Strings::kCancel());
    btnCancel_->setGeometry(356, 358, 100, 22);
    anchors_->Add(btnCancel_, Edge::Right | Edge::Bottom);

    BindControls();
    SetTabOrder();
}

void wSplit::LBDoc_Open() {
    // The columns must exist before the labels are set, as labels beyond the column count are
    // dropped.
    lbDoc_->setColumnCount(4);
    lbDoc_->setHorizontalHeaderLabels(
        {QStringLiteral("N°"), Strings::kDocumentName(), Strings::kFromPage(), Strings::kToPage()});
    QHeaderView* header = lbDoc_->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setStretchLastSection(true);
    lbDoc_->verticalHeader()->hide();
    lbDoc_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbDoc_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbDoc_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll bar that is always there keeps the viewport's width the same whether the rows fit
    // or not, so the column shares hold as rows are added.
    lbDoc_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lbDoc_->setShowGrid(false);
    lbDoc_->setAttribute(Qt::WA_MacShowFocusRect, false);
    SizeColumns();
}

void wSplit::SizeColumns() {
    // "10%, 50%, 20%, 20%" of the list's width; the last takes what is left.
    const int width = lbDoc_->viewport()->width();
    // Multiplying before dividing keeps the integer shares from becoming 0. A width of 545 gives
    // 54, 272 and 109, and the stretched last section takes the remaining 110, rounding included.
    const int shares[] = {10, 50, 20};
    for (int column = 0; column < 3; ++column)
        lbDoc_->setColumnWidth(column, width * shares[column] / 100);
}

void wSplit::BindControls() {
    connect(bExtract_, &QToolButton::clicked, this, &wSplit::bExtract_Action);
    connect(btnCancel_, &QToolButton::clicked, this, &wSplit::BtnCancel_Action);
    // Uses clicked, which setChecked does not emit, so the rows are refilled only when the user
    // acts on the box.
    connect(checkBox1_, &QCheckBox::clicked, this, &wSplit::CheckBox1_Action);
    // Emitted on Return as well as on loss of focus, but not by setText, so the handlers can
    // rewrite the number without running this again.
    connect(tfNumber_, &QLineEdit::editingFinished, this, &wSplit::TFNumber_LostFocus);
    connect(lbDoc_, &QTableWidget::cellClicked, this, &wSplit::LBDoc_CellClick);
    lbDoc_->CellEdited = [this](int row, int column) { LBDoc_CellAction(row, column); };
    // Tab goes to the next column, or from the last page to the next row's name; on the last row's
    // last cell nothing further is opened.
    lbDoc_->TabTyped = [this](int row, int column) { LBDoc_CellKeyDown(row, column); };
    lbDoc_->GotKeyboardFocus = [this] { LBDoc_GotFocus(); };
}

void wSplit::SetTabOrder() {
    tfName_->setFocusPolicy(Qt::StrongFocus);
    // Each call starts from the control the previous one ended on; a new control must be linked
    // into this chain at its place.
    setTabOrder(tfName_, tfNumber_);
    setTabOrder(tfNumber_, checkBox1_);
    setTabOrder(checkBox1_, lbDoc_);
}
