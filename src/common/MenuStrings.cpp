/*
 * Turns the rows of the menu table into functions that look their text up through L10n::Text.
 */
#include "common/MenuStrings.h"

#include "common/L10n.h"

namespace MenuStrings {

#define MQ_TEXT(name, english) MQ_DEFINE_TEXT("MenuStrings", name, english)
#include "common/MenuStrings_Table.inc"
#undef MQ_TEXT

} // namespace MenuStrings
