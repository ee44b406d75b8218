#include "common/RecordFile.h"

namespace RecordFile {

QList<QByteArray> split(const QByteArray& bytes) {
    QList<QByteArray> pieces;
    const QByteArray separator(kSeparator);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = bytes.indexOf(separator, from);
        if (at < 0) {
            pieces << bytes.mid(from);
            return pieces;
        }
        pieces << bytes.mid(from, at - from);
        from = at + separator.size();
    }
}

bool SurvivesSplit(const QByteArray& field) {
    // A leading "%" is safe: cut from the left, "%%%" + "%x" gives "%x". A
    // trailing one is not: "x%" + "%%%" gives "x" and a piece starting "%".
    return !field.contains(kSeparator) && !field.endsWith('%');
}

} // namespace RecordFile
