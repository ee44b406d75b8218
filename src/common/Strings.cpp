/*
 * Expands the text table into one function definition per entry.
 */
#include "common/Strings.h"

#include "common/L10n.h"

namespace Strings {

#define MQ_TEXT(name, english) MQ_DEFINE_TEXT("Strings", name, english)
#include "common/Strings_Table.inc"
#undef MQ_TEXT

} // namespace Strings
