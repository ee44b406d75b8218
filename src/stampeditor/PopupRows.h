#pragma once

// The rows of the editor's pop-ups beyond their texts: what a row of the size
// pop-up stands for (a built-in size, a custom size, the "Custom" command),
// separators, and the extra row that shows a stored value no row has.

#include <QString>

#include <utility>

class QComboBox;

namespace PopupRows {

enum Kind { None = -1, BuiltIn = 0, Custom = 1, CustomCommand = 2, Extra = 3 };

void AddSizeRow(QComboBox* popup, const QString& text, Kind kind, int index);
// What row `row` of a size pop-up stands for: its kind and index (None for a
// separator or no row).
std::pair<Kind, int> SizeRow(const QComboBox* popup, int row);
bool IsSeparator(const QComboBox* popup, int row);
// Appends a row showing `text` that stands for nothing but itself; its index.
int AddExtraRow(QComboBox* popup, const QString& text);
void RemoveExtraRows(QComboBox* popup);

} // namespace PopupRows
