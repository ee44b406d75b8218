#pragma once

// Menu captions of their own: kEditClear captions the Edit menu's Clear item.
// Each constant answers its text in the running language, or in the given
// language; the English defaults are listed in MenuStrings_Table.inc.

#include <QString>

namespace MenuStrings {

#define MQ_TEXT(name, english) QString name(const QString& language = {});
#include "common/MenuStrings_Table.inc"
#undef MQ_TEXT

} // namespace MenuStrings
