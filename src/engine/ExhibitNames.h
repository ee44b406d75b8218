#pragma once

// How exhibits and the files of pieces are named, as plain functions of the
// pattern chosen in the preferences.

#include <QString>

namespace Marquillo {

// The exhibit patterns of the preferences' pop-up (row 2 is a separator).
enum ExhibitPattern { kPatternDocumentNo = 0, kPatternPJ = 1, kPatternCustom = 3 };

// The label of exhibit `number`: pattern 0 is `docNumber` (the localized
// "Document No"), a blank, the number and the separator; 1 is "PJ%n%_" and 3
// the custom pattern, each with its first "%n%" (any letter case) replaced by
// the number; any other pattern gives the empty text.
QString PieceNameFor(int pattern, const QString& customPattern, const QString& docNumber,
                     const QString& number, const QString& separator);

} // namespace Marquillo
