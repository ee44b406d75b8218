#pragma once

// The general texts of the interface. Each constant is a function named as the
// constant (Strings::kDate()) that answers its text in the running language,
// or in the given language; the English defaults are listed in
// Strings_Table.inc, in declaration order.
//
// Some texts are more than labels: kDate, kTime, kCounter and kPicture are the
// tag words of stamp texts ("<" word ">"), kTextSample is the default stamp
// text, the five position names identify stamping positions, kDefault,
// kUntitled and kRoundStampWithCounter name presets, and several are file
// names (kRoudStampName, kMergedDocument, kSplitDocResultFile,
// kSplitDocResultFileRTF, kBordereauDocumentRTFName). Compare them with the
// text taken in the running language.

#include <QString>

namespace Strings {

#define MQ_TEXT(name, english) QString name(const QString& language = {});
#include "common/Strings_Table.inc"
#undef MQ_TEXT

} // namespace Strings
