#pragma once

// Putting a tag ("<Date>") into a stamp text in place of the selection,
// after taking out every occurrence of it (letter case ignored): a tag chosen
// again moves to the caret rather than doubling.

#include <QString>

namespace TagInsertion {

// The text with `tag` at the caret `start` in place of the `length`
// characters selected. A caret past the first occurrence moves back by the
// tag's length; caret and selection are then held within the remaining text.
QString Insert(const QString& text, const QString& tag, qsizetype start, qsizetype length);

} // namespace TagInsertion
