/*
 * Wraps the static file dialogs of Qt and the desktop's opener for folders. Both dialogs block
 * until closed, and their path goes through Chosen, which turns the empty path of a cancelled
 * dialog into no value.
 */
#include "controls/FileChoice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace FileChoice {
namespace {

QString DocumentsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

std::optional<QString> Chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::optional<QString> ToOpen(QWidget* owner, const QString& filter) {
    return Chosen(QFileDialog::getOpenFileName(owner, QString(), DocumentsFolder(), filter));
}

std::optional<QString> ToSave(QWidget* owner, const QString& suggestedName, const QString& filter) {
    // Joining folder and name sets both the start folder and the proposed name; filePath returns
    // an absolute suggestedName unchanged, without the folder.
    return Chosen(QFileDialog::getSaveFileName(
        owner, QString(), QDir(DocumentsFolder()).filePath(suggestedName), filter));
}

// The folder goes to the desktop as a file address: no shell, no command.
bool RevealFolder(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace FileChoice
