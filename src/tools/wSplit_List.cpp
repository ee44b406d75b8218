// The rows of the page extraction list: how many there are, editing their
// cells (one click opens an editor, Tab goes on to the next cell, a page cell
// left empty or at 0 is opened again), "Extract each page", and the rule that
// enables Extract.

#include "common/ProgramState.h"
#include "common/Strings.h"
#include "common/TextNumbers.h"
#include "controls/BevelButton.h"
#include "tools/ExtractionList.h"
#include "tools/PageExtraction.h"
#include "tools/wSplit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

qint64 wSplit::PageNumber(const QString& text) {
    return WholeVal(text);
}

void wSplit::LBDocUpdate(int count) {
    count = std::clamp(count, 0, PageExtraction::kMaxRows);
    const int current = lbDoc_->rowCount();
    if (count < current) {
        lbDoc_->setRowCount(count);
        return;
    }
    lbDoc_->setRowCount(count);
    for (int row = current; row < count; ++row) {
        const QString number = QString::number(row + 1);
        auto* numberCell = new QTableWidgetItem(number);
        numberCell->setFlags(numberCell->flags() & ~Qt::ItemIsEditable);
        lbDoc_->setItem(row, ColNumber, numberCell);
        lbDoc_->setItem(row, ColName,
                        new QTableWidgetItem(Strings::kDocument() + QLatin1Char(' ') + number));
        lbDoc_->setItem(row, ColFrom, new QTableWidgetItem);
        lbDoc_->setItem(row, ColTo, new QTableWidgetItem);
    }
}

void wSplit::UpdateButtons() {
    bool ok = true;
    for (int row = 0; row < lbDoc_->rowCount() && ok; ++row) {
        const qint64 from = PageNumber(lbDoc_->item(row, ColFrom)->text());
        const qint64 to = PageNumber(lbDoc_->item(row, ColTo)->text());
        ok = !lbDoc_->item(row, ColName)->text().isEmpty() && from != 0 && to != 0 && to >= from;
    }
    bExtract_->setEnabled(ok);
}

void wSplit::LBDoc_CellClick(int row, int column) {
    if (row >= 0 && row < lbDoc_->rowCount() && column != ColNumber)
        lbDoc_->Edit(row, column);
}

void wSplit::LBDoc_GotFocus() {
    if (lbDoc_->rowCount() > 0)
        lbDoc_->Edit(0, ColName);
}

void wSplit::LBDoc_CellKeyDown(int row, int column) {
    if (column < ColTo)
        lbDoc_->Edit(row, column + 1);
    else if (row + 1 < lbDoc_->rowCount())
        lbDoc_->Edit(row + 1, ColName);
}

void wSplit::LBDoc_CellAction(int row, int column) {
    if ((column == ColFrom || column == ColTo) && row < lbDoc_->rowCount() &&
        PageNumber(lbDoc_->item(row, column)->text()) == 0) {
        // A page cell cannot be left empty or at 0: it is opened again once
        // this edit has closed.
        lbDoc_->item(row, column)->setText(QString());
        QTimer::singleShot(0, lbDoc_, [this, row, column] {
            if (row < lbDoc_->rowCount())
                lbDoc_->Edit(row, column);
        });
    }
    UpdateButtons();
}

void wSplit::TFNumber_LostFocus() {
    const qint64 count = WholeVal(tfNumber_->text());
    // The field says how many rows the list can take.
    if (count > PageExtraction::kMaxRows)
        tfNumber_->setText(QString::number(PageExtraction::kMaxRows));
    LBDocUpdate(static_cast<int>(std::min<qint64>(count, PageExtraction::kMaxRows)));
    UpdateButtons();
}

void wSplit::SetPages(int row, int from, int to) {
    lbDoc_->item(row, ColFrom)->setText(QString::number(from));
    lbDoc_->item(row, ColTo)->setText(QString::number(to));
}

void wSplit::CheckBox1_Action() {
    if (checkBox1_->isChecked()) {
        const int rows = std::min(NbPages, PageExtraction::kMaxRows);
        if (rows < NbPages)
            state_.ShowMessage(PageExtraction::PagesLeftOutText(NbPages));
        tfNumber_->setText(QString::number(rows));
        LBDocUpdate(rows);
        for (int row = 0; row < lbDoc_->rowCount(); ++row)
            SetPages(row, row + 1, row + 1);
    } else {
        const int rows = std::min(NbPages, 2);
        tfNumber_->setText(QString::number(rows));
        LBDocUpdate(rows);
    }
    UpdateButtons();
}
