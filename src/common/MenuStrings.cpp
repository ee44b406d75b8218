#include "common/MenuStrings.h"

#include "common/L10n.h"

namespace MenuStrings {

#define MQ_TEXT(name, english)                                                                     \
    QString name(const QString& language) {                                                        \
        return L10n::Text("MenuStrings", #name, english, language);                                \
    }
#include "common/MenuStrings_Table.inc"
#undef MQ_TEXT

} // namespace MenuStrings
