/*
 * Replaces a selection with a tag in a copy already cleared of that tag.
 */
#include "stampeditor/TagInsertion.h"

#include <algorithm>

namespace TagInsertion {

QString Insert(const QString& text, const QString& tag, qsizetype start, qsizetype length) {
    QString remaining = text;
    qsizetype s = start;
    const qsizetype first = text.indexOf(tag, 0, Qt::CaseInsensitive);
    if (first >= 0) {
        // With "ab<Date>cd" and caret 9, first is 2, so s becomes 3 and the result is
        // "abc<Date>d".
        if (first + 1 < s) // the first occurrence, counted from 1, lies before the caret
            s -= tag.size();
        remaining.remove(tag, Qt::CaseInsensitive);
    }
    s = std::clamp<qsizetype>(s, 0, remaining.size());
    const qsizetype k = std::clamp<qsizetype>(length, 0, remaining.size() - s);
    return remaining.left(s) + tag + remaining.mid(s + k);
}

} // namespace TagInsertion
