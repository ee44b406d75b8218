#pragma once

// The texts of the external link, each in the running language (or the one
// given) with its English default.

#include <QString>

namespace LinkStrings {

QString kOrder(const QString& language = {});        // "Order"
QString kName(const QString& language = {});         // "Name"
QString kExternalLink(const QString& language = {}); // "External Link"
QString kSelectDocs(const QString& language = {});   // "Select documents to send"
QString kSendingFTP(const QString& language = {});   // "Sending FTP "

} // namespace LinkStrings
