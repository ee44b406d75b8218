#pragma once

// The documents-list template ("Documents List.rtf", or its package form
// "Documents List.rtfd") in the data folder: its installation from the
// program's resources and the form that is installed.

#include <QString>

class MessageSink;

namespace BordereauTemplate {

// Installs the shipped template into the data folder; `replace` puts it over
// an installed one, through a complete copy. True when the template is in
// place afterwards; otherwise the reason went to `messages`.
bool Install(bool replace, MessageSink& messages);
// The same into `folder` (an upgrade installs beside the database it
// upgrades, which at start-up is in the data folder).
bool InstallInto(const QString& folder, bool replace, MessageSink& messages);

// Which form of the template is installed: "rtfd" or "rtf"; installs the
// shipped one first when neither is.
QString InstalledForm(MessageSink& messages);

} // namespace BordereauTemplate
