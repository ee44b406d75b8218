/*
 * Builds a fixed-size list of names with a tick beside each, and reports which names stay ticked.
 * The text of a row's second cell is the only record of its tick: Fill() writes it, the click
 * handlers switch it, and counting and collecting compare it with Tick(). Each of these reads both
 * cells without a null check, so every row must have its two items, as Fill() gives it. A caller
 * fills the list, runs the dialog, then reads Btn and TickedNames().
 */
#include "tools/wSelectDoc.h"

#include "common/Strings.h"
#include "controls/AlternateRowsDelegate.h"
#include "tools/LinkStrings.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

QFont SmallFont() {
    QFont font;
    font.setPointSize(11);
    return font;
}

} // namespace

// The leading space belongs to the mark: rows are compared with this whole string, so a bare check
// mark would count as unticked.
QString wSelectDoc::Tick() {
    return QStringLiteral(" \u2713");
}

wSelectDoc::wSelectDoc(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("wSelectDoc"));
    setWindowTitle(LinkStrings::kExternalLink());
    setModal(true);
    setFixedSize(332, 252);
    setFont(SmallFont());
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(141, 141, 141));
    setPalette(background);
    setAutoFillBackground(true);

    label1_ = new QLabel(LinkStrings::kSelectDocs(), this);
    label1_->setGeometry(20, 9, 254, 20);
    cbSelect_ = new QCheckBox(this);
    cbSelect_->setObjectName(QStringLiteral("CBSelect"));
    cbSelect_->setGeometry(296, 10, 13, 20);
    // Matches the rows, which Fill() adds ticked. The handler listens to clicked, which
    // setChecked() does not emit.
    cbSelect_->setChecked(true);
    lbDoc_ = new QTableWidget(0, 2, this);
    lbDoc_->setObjectName(QStringLiteral("LBDoc"));
    lbDoc_->setGeometry(12, 36, 308, 181);
    lbDoc_->setHorizontalHeaderLabels({LinkStrings::kName(), Tick()});
    lbDoc_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lbDoc_->setSelectionMode(QAbstractItemView::SingleSelection);
    lbDoc_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lbDoc_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbDoc_->verticalHeader()->hide();
    lbDoc_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    lbDoc_->horizontalHeader()->setStretchLastSection(true);
    // Integer arithmetic gives 277 for the name column; the stretched last section takes what
    // remains for the tick.
    lbDoc_->setColumnWidth(0, 308 * 90 / 100);
    // A view does not take ownership of its delegate, so the table is passed as the parent.
    lbDoc_->setItemDelegate(new AlternateRowsDelegate(lbDoc_));
    lNb_ = new QLabel(QStringLiteral("nb"), this);
    lNb_->setObjectName(QStringLiteral("lNb"));
    lNb_->setGeometry(12, 221, 29, 20);
    btCancel_ = new QPushButton(Strings::kCancel(), this);
    btCancel_->setGeometry(138, 221, 80, 22);
    // Without this, Cancel would become the default button on gaining focus; now Enter still
    // presses OK.
    btCancel_->setAutoDefault(false);
    btOK_ = new QPushButton(QStringLiteral("OK"), this);
    btOK_->setGeometry(240, 220, 80, 22);
    btOK_->setDefault(true);
    setTabOrder(lbDoc_, btCancel_);
    setTabOrder(btCancel_, btOK_);

    connect(lbDoc_, &QTableWidget::cellClicked, this, &wSelectDoc::LBDoc_CellClick);
    connect(cbSelect_, &QCheckBox::clicked, this, &wSelectDoc::CBSelect_Action);
    connect(btOK_, &QPushButton::clicked, this, &wSelectDoc::BtOK_Action);
    connect(btCancel_, &QPushButton::clicked, this, &wSelectDoc::BtCancel_Action);
}

// Appends to the rows already there, so a second call adds to the first. Repeated names each get a
// row of their own.
void wSelectDoc::Fill(const QStringList& names) {
    for (const QString& name : names) {
        const int row = lbDoc_->rowCount();
        lbDoc_->insertRow(row);
        lbDoc_->setItem(row, 0, new QTableWidgetItem(name));
        auto* tick = new QTableWidgetItem(Tick());
        tick->setTextAlignment(Qt::AlignCenter);
        lbDoc_->setItem(row, 1, tick);
    }
    ShowCount();
}

int wSelectDoc::GetNbDoc() const {
    int count = 0;
    for (int row = 0; row < lbDoc_->rowCount(); ++row)
        count += lbDoc_->item(row, 1)->text() == Tick() ? 1 : 0;
    return count;
}

QStringList wSelectDoc::TickedNames() const {
    QStringList names;
    for (int row = 0; row < lbDoc_->rowCount(); ++row) {
        if (lbDoc_->item(row, 1)->text() == Tick())
            names << lbDoc_->item(row, 0)->text();
    }
    return names;
}

void wSelectDoc::ShowCount() {
    lNb_->setText(QString::number(GetNbDoc()));
}

// Only a click in the tick column switches a row; a click on the name just selects it.
void wSelectDoc::LBDoc_CellClick(int row, int column) {
    if (column == 1 && row >= 0 && row < lbDoc_->rowCount()) {
        QTableWidgetItem* tick = lbDoc_->item(row, 1);
        tick->setText(tick->text() == Tick() ? QString() : Tick());
    }
    ShowCount();
}

// Ticks or unticks all rows together, ignoring the check box's own state. Rows ticked, unticked,
// ticked all become unticked, and the next click ticks all three.
void wSelectDoc::CBSelect_Action() {
    if (lbDoc_->rowCount() == 0)
        return;
    // The first row decides: ticked, every row is unticked; else all ticked.
    const QString tick = lbDoc_->item(0, 1)->text() == Tick() ? QString() : Tick();
    for (int row = 0; row < lbDoc_->rowCount(); ++row)
        lbDoc_->item(row, 1)->setText(tick);
    ShowCount();
}

void wSelectDoc::BtOK_Action() {
    // Set before done(), so that whatever reacts to the dialog's end already finds the answer.
    Btn = 1;
    hide();
    done(QDialog::Accepted);
}

void wSelectDoc::BtCancel_Action() {
    Btn = 0;
    hide();
    done(QDialog::Rejected);
}
