#include "common/Strings.h"

#include "common/L10n.h"

namespace Strings {

#define MQ_TEXT(name, english)                                                                     \
    QString name(const QString& language) {                                                        \
        return L10n::Text("Strings", #name, english, language);                                    \
    }
#include "common/Strings_Table.inc"
#undef MQ_TEXT

} // namespace Strings
