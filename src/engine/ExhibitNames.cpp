/*
 * Makes an exhibit's label from a pattern number, either by joining the parts or by filling a
 * number mark in a text.
 */
#include "engine/ExhibitNames.h"

namespace Marquillo {

namespace {

QString ReplaceFirstNumberMark(QString pattern, const QString& number) {
    const QString mark = QStringLiteral("%n%");
    const qsizetype at = pattern.indexOf(mark, 0, Qt::CaseInsensitive);
    // A pattern without the mark comes back unchanged; "PJ%n%_" with number 12 gives "PJ12_".
    if (at >= 0) {
        pattern.replace(at, mark.size(), number);
    }
    return pattern;
}

} // namespace

QString PieceNameFor(int pattern, const QString& customPattern, const QString& docNumber,
                     const QString& number, const QString& separator) {
    switch (pattern) {
    case kPatternDocumentNo:
        return docNumber + QLatin1Char(' ') + number + separator;
    case kPatternPJ:
        return ReplaceFirstNumberMark(QStringLiteral("PJ%n%_"), number);
    case kPatternCustom:
        return ReplaceFirstNumberMark(customPattern, number);
    default:
        return {};
    }
}

} // namespace Marquillo
