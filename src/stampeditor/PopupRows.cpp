/*
 * Keeps what a combo box row stands for in two item data roles beside its text: AddSizeRow writes
 * a kind and an index, and SizeRow reads them back.
 */
#include "stampeditor/PopupRows.h"

#include <QComboBox>

namespace PopupRows {

namespace {
constexpr int kKindRole = Qt::UserRole + 10;
constexpr int kIndexRole = Qt::UserRole + 11;
} // namespace

void AddSizeRow(QComboBox* popup, const QString& text, Kind kind, int index) {
    popup->addItem(text);
    popup->setItemData(popup->count() - 1, int(kind), kKindRole);
    popup->setItemData(popup->count() - 1, index, kIndexRole);
}

std::pair<Kind, int> SizeRow(const QComboBox* popup, int row) {
    if (row < 0 || row >= popup->count() || IsSeparator(popup, row))
        return {None, -1};
    // A missing value would convert to 0, which is BuiltIn, so a row added without a kind has to
    // be caught before the conversion.
    const QVariant kind = popup->itemData(row, kKindRole);
    if (!kind.isValid())
        return {None, -1};
    return {Kind(kind.toInt()), popup->itemData(row, kIndexRole).toInt()};
}

bool IsSeparator(const QComboBox* popup, int row) {
    // QComboBox marks the rows made by insertSeparator with this text.
    return popup->itemData(row, Qt::AccessibleDescriptionRole).toString() ==
           QLatin1String("separator");
}

int AddExtraRow(QComboBox* popup, const QString& text) {
    AddSizeRow(popup, text, Extra, 0);
    return popup->count() - 1;
}

void RemoveExtraRows(QComboBox* popup) {
    // Runs from the last row to the first, because removing a row shifts those after it.
    for (int row = popup->count() - 1; row >= 0; --row) {
        if (popup->itemData(row, kKindRole).toInt() == Extra &&
            popup->itemData(row, kKindRole).isValid())
            popup->removeItem(row);
    }
}

} // namespace PopupRows
