#pragma once

// The places where the round stamp designer hands control to the user, to
// the desktop or to the stamp editor: choosing a picture file, choosing where
// to save the seal, showing a folder in the file manager, and closing or
// showing the stamp editor. Each goes through a replaceable function, so that
// tests answer in place of the user and never block or launch anything.
//
// The stamp editor hooks reach the stamp editor (wStamps); asking whether it
// is open never creates it.

#include <QString>

#include <functional>
#include <optional>

class AppHost;
class QWidget;
struct ProgramState;

namespace RoundStampHooks {

// The picture file chosen, or nothing when the dialog was cancelled.
using OpenPictureFn = std::function<std::optional<QString>(QWidget* owner)>;
// The file to save the seal into, or nothing when cancelled.
using SavePictureFn =
    std::function<std::optional<QString>(QWidget* owner, const QString& suggestedName)>;
// Shows a folder in the file manager.
using RevealFolderFn = std::function<bool(const QString& folder)>;

struct StampEditor {
    std::function<bool()> IsOpen;
    std::function<void()> Close;
    // Shows the editor, making one over the designer's program when none is
    // open.
    std::function<void(ProgramState& state, AppHost& host)> Show;
};

OpenPictureFn& OpenPicture();
SavePictureFn& SavePicture();
RevealFolderFn& RevealFolder();
StampEditor& Editor();

// Puts every hook back to its default.
void RestoreDefaults();

} // namespace RoundStampHooks
