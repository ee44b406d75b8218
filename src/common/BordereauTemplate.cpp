/*
 * Puts the documents-list template into a folder and tells which form of it is there. Install()
 * hands the data folder to InstallInto(), which copies the file of the same name from the
 * resources folder and reports failures through the message sink. InstalledForm() looks first and
 * installs only when it finds neither form.
 */
#include "common/BordereauTemplate.h"

#include "common/MessageSink.h"
#include "common/Strings.h"
#include "platform/Folders.h"
#include "platform/WriteTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BordereauTemplate {
namespace {

// The template's file name, reduced to a plain file name so that a
// translated name can never point outside the folder.
QString TemplateName() {
    const QString name = QFileInfo(Strings::kBordereauDocumentRTFName()).fileName();
    // A name ending in a slash leaves nothing after fileName(), and the dot names stand for
    // folders, so these fall back to the fixed name.
    return (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
               ? QStringLiteral("Documents List.rtf")
               : name;
}

// Copies `source` over `destination` through a temporary file in the
// destination's folder, so that an installed template is replaced only by a
// complete copy.
bool CopyComplete(const QString& source, const QString& destination, QString* error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    platform::TargetFile out(destination);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    // The commit is reached only after a successful write, so a failed one never replaces the
    // installed file.
    if (out.write(in.readAll()) < 0 || !out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

bool Install(bool replace, MessageSink& messages) {
    return InstallInto(platform::DataFolder(), replace, messages);
}

bool InstallInto(const QString& folder, bool replace, MessageSink& messages) {
    if (folder.isEmpty()) {
        messages.ShowMessage(Strings::kNoBordereau());
        return false;
    }
    const QString name = TemplateName();
    const QString destination = QDir(folder).filePath(name);
    // An existing template counts as success and stays untouched, along with any changes made to
    // it.
    if (!replace && QFileInfo::exists(destination)) {
        return true;
    }
    const QString source = QDir(platform::ResourcesFolder()).filePath(name);
    QString error;
    if (!QFileInfo(source).isFile()) {
        error = QStringLiteral("the shipped template is missing");
    } else if (CopyComplete(source, destination, &error)) {
        return true;
    }
    messages.ShowMessage(Strings::kNoBordereau() + QStringLiteral("\n") + name +
                         QStringLiteral(": ") + error);
    return false;
}

QString InstalledForm(MessageSink& messages) {
    const QString folder = platform::DataFolder();
    const QString name = TemplateName();
    if (!folder.isEmpty()) {
        // The package form is checked first and wins when both are present.
        if (QFileInfo::exists(QDir(folder).filePath(name + QLatin1Char('d')))) {
            return QStringLiteral("rtfd");
        }
        if (QFileInfo::exists(QDir(folder).filePath(name))) {
            return QStringLiteral("rtf");
        }
    }
    // The answer is "rtf" whether or not this succeeds; a failure has already gone to the sink.
    Install(true, messages);
    return QStringLiteral("rtf");
}

} // namespace BordereauTemplate
