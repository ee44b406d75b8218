/*
 * Defines the external link's texts through one macro, each from a context, a function name and
 * its English wording.
 */
#include "tools/LinkStrings.h"

#include "common/L10n.h"

namespace LinkStrings {

MQ_DEFINE_TEXT("LinkStrings", kOrder, "Order")
MQ_DEFINE_TEXT("LinkStrings", kName, "Name")
MQ_DEFINE_TEXT("LinkStrings", kExternalLink, "External Link")
MQ_DEFINE_TEXT("LinkStrings", kSelectDocs, "Select documents to send")
MQ_DEFINE_TEXT("LinkStrings", kSendingFTP, "Sending FTP ")

} // namespace LinkStrings
