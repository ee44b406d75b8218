#pragma once

#include <QString>

namespace MarquilloUtil {

// The name with ".pdf" appended unless its last four characters already are
// ".pdf" in any letter case.
QString CheckExtension(const QString& name);

} // namespace MarquilloUtil
