/*
 * Defines the text functions declared in the header by expanding the same table with another
 * MQ_TEXT.
 */
#include "common/BuildingOptions.h"

#include "common/L10n.h"

namespace BuildingOptions {

#define MQ_TEXT(name, english) MQ_DEFINE_TEXT("BuildingOptions", name, english)
#include "common/BuildingOptions_Table.inc"
#undef MQ_TEXT

} // namespace BuildingOptions
