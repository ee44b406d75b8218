#include "stampeditor/StampEditorHooks.h"

#include "common/FileTypes.h"
#include "stampeditor/wCustomSize.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace StampEditorHooks {
namespace {

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::optional<QString> Chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> DefaultOpenPicture(QWidget* owner) {
    FileTypesPic::Initialize();
    return Chosen(QFileDialog::getOpenFileName(owner, QString(), DocumentsFolder(),
                                               DialogFilter(FileTypesPic::AllFileTypes())));
}

std::optional<QString> DefaultOpenPresetFile(QWidget* owner) {
    FileTypesText::Initialize();
    return Chosen(QFileDialog::getOpenFileName(owner, QString(), DocumentsFolder(),
                                               DialogFilter(FileTypesText::AllFileTypes())));
}

std::optional<QString> DefaultSavePresetFile(QWidget* owner, const QString& suggestedName) {
    FileTypesText::Initialize();
    return Chosen(QFileDialog::getSaveFileName(owner, QString(),
                                               QDir(DocumentsFolder()).filePath(suggestedName),
                                               DialogFilter(FileTypesText::AllFileTypes())));
}

// The folder goes to the desktop as a file address: no shell, no command.
bool DefaultRevealFolder(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void DefaultRunCustomSize(wCustomSize& dialog) {
    dialog.exec();
}

bool DefaultControlKeyDown() {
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
    static RevealFolderFn hook = DefaultRevealFolder;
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
    OpenPicture() = DefaultOpenPicture;
    OpenPresetFile() = DefaultOpenPresetFile;
    SavePresetFile() = DefaultSavePresetFile;
    RevealFolder() = DefaultRevealFolder;
    RunCustomSize() = DefaultRunCustomSize;
    ControlKeyDown() = DefaultControlKeyDown;
}

} // namespace StampEditorHooks
