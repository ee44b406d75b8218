#pragma once

// The editor of a pieces list's Title column: titles name files, so the
// field refuses every character that a file name must not hold (/ \ ? % * :
// | " < >, the no-break space and control characters), typed or pasted.
// The other columns of the list cannot be edited.

#include <QStyledItemDelegate>

class TitleCellDelegate final : public QStyledItemDelegate {
public:
    TitleCellDelegate(int titleColumn, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    int titleColumn_;
};
