/*
 * Keeps a replaceable function for each point where the stamp editor waits on the user or the
 * desktop, next to the default behind it. Each accessor returns a reference to its own static,
 * built with its default on first use, so a function assigned through the reference serves later
 * callers until another assignment or RestoreDefaults.
 */
#include "stampeditor/StampEditorHooks.h"

#include "common/FileTypes.h"
#include "controls/FileChoice.h"
#include "stampeditor/wCustomSize.h"

#include <QApplication>

namespace StampEditorHooks {
namespace {

std::optional<QString> DefaultOpenPicture(QWidget* owner) {
    // Runs on each call, before AllFileTypes is read to build the filter.
    FileTypesPic::Initialize();
    return FileChoice::ToOpen(owner, DialogFilter(FileTypesPic::AllFileTypes()));
}

std::optional<QString> DefaultOpenPresetFile(QWidget* owner) {
    FileTypesText::Initialize();
    return FileChoice::ToOpen(owner, DialogFilter(FileTypesText::AllFileTypes()));
}

std::optional<QString> DefaultSavePresetFile(QWidget* owner, const QString& suggestedName) {
    FileTypesText::Initialize();
    return FileChoice::ToSave(owner, suggestedName, DialogFilter(FileTypesText::AllFileTypes()));
}

void DefaultRunCustomSize(wCustomSize& dialog) {
    dialog.exec();
}

bool DefaultControlKeyDown() {
    // Qt reports the modifiers as of the events processed so far, not the key's physical state at
    // this instant.
    return QApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

} // namespace

OpenFileFn& OpenPicture() {
    static OpenFileFn hook = DefaultOpenPicture;
    return hook;
}

OpenFileFn& OpenPresetFile() {
    static OpenFileFn hook = DefaultOpenPresetFile;
    return hook;
}

SaveFileFn& SavePresetFile() {
    static SaveFileFn hook = DefaultSavePresetFile;
    return hook;
}

RevealFolderFn& RevealFolder() {
    static RevealFolderFn hook = FileChoice::RevealFolder;
    return hook;
}

RunDialogFn& RunCustomSize() {
    static RunDialogFn hook = DefaultRunCustomSize;
    return hook;
}

std::function<bool()>& ControlKeyDown() {
    static std::function<bool()> hook = DefaultControlKeyDown;
    return hook;
}

void RestoreDefaults() {
    // A hook added above needs its line here too, or a replacement would outlive the reset.
    OpenPicture() = DefaultOpenPicture;
    OpenPresetFile() = DefaultOpenPresetFile;
    SavePresetFile() = DefaultSavePresetFile;
    RevealFolder() = FileChoice::RevealFolder;
    RunCustomSize() = DefaultRunCustomSize;
    ControlKeyDown() = DefaultControlKeyDown;
}

} // namespace StampEditorHooks
