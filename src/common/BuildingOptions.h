#pragma once

// Texts that differ between builds of the product (its name in the Help menu,
// the About item, the copyright line, the interface language) and the Help
// menu's last separator. Each constant answers its text in the running
// language, or in the given language; the English defaults are listed in
// BuildingOptions_Table.inc. The Help menu's separator is added by
// controls/BuildingOptions_Widgets.h.
//
// kLanguage is the code of the interface language: "ENG", or "FR" in French;
// it chooses the help document. kDocNumber begins the first exhibit-name
// pattern ("Document No" then the number).

#include <QString>

namespace BuildingOptions {

#define MQ_TEXT(name, english) QString name(const QString& language = {});
#include "common/BuildingOptions_Table.inc"
#undef MQ_TEXT

} // namespace BuildingOptions
