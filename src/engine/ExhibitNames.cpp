#include "engine/ExhibitNames.h"

namespace Marquillo {

namespace {

constexpr qsizetype kMaxNameBytes = 240;

QString ReplaceFirstNumberMark(QString pattern, const QString& number) {
    const QString mark = QStringLiteral("%n%");
    const qsizetype at = pattern.indexOf(mark, 0, Qt::CaseInsensitive);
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

QString FileNameSafe(const QString& text) {
    static const QString forbidden = QStringLiteral("/\\?%*:|\"<>") + QChar(0x00A0);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F) {
            continue;
        }
        out += c;
    }
    // Cut on a character boundary (never inside a surrogate pair).
    while (out.toUtf8().size() > kMaxNameBytes) {
        out.chop(out.size() >= 2 && out.at(out.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    return out;
}

} // namespace Marquillo
