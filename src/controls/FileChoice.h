#pragma once

// The desktop's own file dialogs and file manager, as the editor windows use
// them: a dialog starts in the user's documents folder, and a cancelled
// dialog answers nothing.

#include <QString>

#include <optional>

class QWidget;

namespace FileChoice {

// A file to open among those `filter` lets through.
std::optional<QString> ToOpen(QWidget* owner, const QString& filter);

// A file to write, proposed as `suggestedName` in the documents folder.
std::optional<QString> ToSave(QWidget* owner, const QString& suggestedName, const QString& filter);

// Shows a folder in the file manager.
bool RevealFolder(const QString& folder);

} // namespace FileChoice
