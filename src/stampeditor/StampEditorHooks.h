#pragma once

// The places where the stamp editor hands control to the user or to the
// desktop: choosing a picture, choosing a preset file to import, choosing
// where to export, showing a folder in the file manager, running the custom
// size dialog, and whether the Control key is held. Each goes through a
// replaceable function, so that tests answer in place of the user and never
// block or launch anything. Messages and confirmations go through
// AlertModule, the colour picker through ControlHooks.

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class wCustomSize;

namespace StampEditorHooks {

// A file chosen to open, or nothing when the dialog was cancelled.
using OpenFileFn = std::function<std::optional<QString>(QWidget* owner)>;
// The file to write, or nothing when cancelled.
using SaveFileFn =
    std::function<std::optional<QString>(QWidget* owner, const QString& suggestedName)>;
// Shows a folder in the file manager.
using RevealFolderFn = std::function<bool(const QString& folder)>;
// Shows the custom size dialog modally and answers when it is left.
using RunDialogFn = std::function<void(wCustomSize& dialog)>;

OpenFileFn& OpenPicture();
OpenFileFn& OpenPresetFile();
SaveFileFn& SavePresetFile();
RevealFolderFn& RevealFolder();
RunDialogFn& RunCustomSize();
std::function<bool()>& ControlKeyDown();

// Puts every hook back to its default.
void RestoreDefaults();

} // namespace StampEditorHooks
