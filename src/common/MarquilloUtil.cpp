/*
 * Completes file names with a PDF ending; an empty name becomes just ".pdf".
 */
#include "common/MarquilloUtil.h"

namespace MarquilloUtil {

QString CheckExtension(const QString& name) {
    if (name.right(4).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0) {
        return name;
    }
    return name + QStringLiteral(".pdf");
}

} // namespace MarquilloUtil
