#include "stampeditor/RoundStampHooks.h"

#include "common/FileTypes.h"
#include "stampeditor/wStamps.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace RoundStampHooks {
namespace {

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::optional<QString> DefaultOpenPicture(QWidget* owner) {
    FileTypesPic::Initialize();
    const QString filter = DialogFilter(FileTypesPic::AllFileTypes());
    const QString path = QFileDialog::getOpenFileName(owner, QString(), DocumentsFolder(), filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> DefaultSavePicture(QWidget* owner, const QString& suggestedName) {
    FileTypePNG::Initialize();
    const QString filter = DialogFilter(FileTypePNG::AllFileTypes());
    const QString start = QDir(DocumentsFolder()).filePath(suggestedName);
    const QString path = QFileDialog::getSaveFileName(owner, QString(), start, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

bool DefaultRevealFolder(const QString& folder) {
    // The folder goes to the desktop as a file address: no shell, no command.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

// Asking never makes an editor; closing one saves everything it holds;
// showing makes one when none is open, which reloads the library.
StampEditor DefaultEditor() {
    return {[] { return wStamps::existing() && wStamps::existing()->isVisible(); },
            [] {
                if (wStamps* editor = wStamps::existing())
                    editor->close();
            },
            [] {
                wStamps* editor = wStamps::instance();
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
    static RevealFolderFn hook = DefaultRevealFolder;
    return hook;
}

StampEditor& Editor() {
    static StampEditor hooks = DefaultEditor();
    return hooks;
}

void RestoreDefaults() {
    OpenPicture() = DefaultOpenPicture;
    SavePicture() = DefaultSavePicture;
    RevealFolder() = DefaultRevealFolder;
    Editor() = DefaultEditor();
}

} // namespace RoundStampHooks
