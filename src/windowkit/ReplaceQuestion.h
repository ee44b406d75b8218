#pragma once

// The one question before a run replaces files that are there already
// ("These files exist already. Replace them?"), naming them all at once:
// Save All asks it for the list's documents, the stamp-and-split window for
// the files of its folder.

#include <QString>
#include <QStringList>

class QWidget;

namespace ReplaceQuestion {

// Asks once whether `files` may be replaced, naming the first twelve and
// counting the others; true when there are none or the user agreed.
bool ConfirmReplacing(const QStringList& files, QWidget* parent);

// "These files exist already. Replace them?"
QString ReplaceFilesText();

} // namespace ReplaceQuestion
