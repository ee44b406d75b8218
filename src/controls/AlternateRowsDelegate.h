#pragma once

// An item delegate that paints each row of a list light grey or white in
// turn, the first light grey (UT::ListBoxAlternateRow_2), under the cell's
// own drawing.

#include "common/UT.h"

#include <QPainter>
#include <QStyledItemDelegate>

class AlternateRowsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        UT::ListBoxAlternateRow_2(*painter, option.rect, index.row(), index.column());
        QStyledItemDelegate::paint(painter, option, index);
    }
};
