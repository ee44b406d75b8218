/*
 * Holds each hook in a function-local static that takes its default on first use. The accessors
 * return references, so assigning to a result replaces the hook for every later caller until
 * RestoreDefaults runs.
 */
#include "stampeditor/RoundStampHooks.h"

#include "common/FileTypes.h"
#include "controls/FileChoice.h"
#include "stampeditor/wStamps.h"

namespace RoundStampHooks {
namespace {

// Initialize runs before AllFileTypes is read for the dialog's filter; the save dialog keeps the
// same order.
std::optional<QString> DefaultOpenPicture(QWidget* owner) {
    FileTypesPic::Initialize();
    return FileChoice::ToOpen(owner, DialogFilter(FileTypesPic::AllFileTypes()));
}

std::optional<QString> DefaultSavePicture(QWidget* owner, const QString& suggestedName) {
    FileTypePNG::Initialize();
    return FileChoice::ToSave(owner, suggestedName, DialogFilter(FileTypePNG::AllFileTypes()));
}

// Asking never makes an editor; closing one saves everything it holds;
// showing makes one when none is open, which reloads the library.
StampEditor DefaultEditor() {
    // An editor that exists but is hidden counts as not open, while Close still reaches it.
    return {[] { return wStamps::existing() && wStamps::existing()->isVisible(); },
            [] {
                if (wStamps* editor = wStamps::existing())
                    editor->close();
            },
            [](ProgramState& state, AppHost& host) {
                wStamps* editor = wStamps::instance(state, host);
                editor->show();
                editor->raise();
            }};
}

} // namespace

OpenPictureFn& OpenPicture() {
    static OpenPictureFn hook = DefaultOpenPicture;
    return hook;
}

SavePictureFn& SavePicture() {
    static SavePictureFn hook = DefaultSavePicture;
    return hook;
}

RevealFolderFn& RevealFolder() {
    static RevealFolderFn hook = FileChoice::RevealFolder;
    return hook;
}

StampEditor& Editor() {
    static StampEditor hooks = DefaultEditor();
    return hooks;
}

void RestoreDefaults() {
    // Assigns through the references, so code that kept a reference to a hook gets the default as
    // well.
    OpenPicture() = DefaultOpenPicture;
    SavePicture() = DefaultSavePicture;
    RevealFolder() = FileChoice::RevealFolder;
    Editor() = DefaultEditor();
}

} // namespace RoundStampHooks
