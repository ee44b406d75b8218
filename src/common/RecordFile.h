#pragma once

// Record files: the preset export, the settings export and the legacy
// preferences file all keep their fields as bytes separated by "%%%", with no
// escape and no line ends. One splitter reads all three, so that they agree
// on what a field is.

#include <QByteArray>
#include <QList>

namespace RecordFile {

// The separator of every record file.
inline constexpr char kSeparator[] = "%%%";

// Cuts `bytes` at every occurrence of "%%%", from the left and without
// overlap ("%%%%" is one separator followed by "%"). A text without a
// separator is one piece; an empty text is one empty piece; a text that ends
// with a separator ends with an empty piece.
QList<QByteArray> split(const QByteArray& bytes);

// Whether `field` comes back unchanged as one piece when it stands between
// two separators: it holds no "%%%" and does not end with "%" (a "%" before
// a separator joins it and shifts the cut one byte to the left).
bool SurvivesSplit(const QByteArray& field);

} // namespace RecordFile
