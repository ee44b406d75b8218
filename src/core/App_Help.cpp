// The help documents: PDFs made by the build from the help text kept with the
// program, in English and in French, installed with the bundle resources.
// They open read-only: their window never saves over them.

#include "core/App.h"

#include "common/BuildingOptions.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

QString App::HelpDocFileName(const QString& languageCode) {
    return languageCode.compare(QStringLiteral("FR"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("MarquilloFr.pdf")
               : QStringLiteral("MarquilloEn.pdf");
}

bool App::IsHelpDocName(const QString& fileName) {
    // The partner editions' help documents are protected as well.
    static const QStringList names = {
        QStringLiteral("MarquilloEn.pdf"), QStringLiteral("MarquilloFr.pdf"),
        QStringLiteral("VeltraneStamp.pdf"), QStringLiteral("ORLIVE.pdf")};
    return names.contains(fileName, Qt::CaseInsensitive);
}

bool App::OpenHelpDoc() {
    const QString path =
        QDir(platform::ResourcesFolder()).filePath(HelpDocFileName(BuildingOptions::kLanguage()));
    if (!QFileInfo(path).isFile()) {
        SystemLog(QStringLiteral("Corvelle : no help document at ") + path);
        return false;
    }
    OpenDocument(path, true);
    return OpenWindowOf(path) != nullptr;
}
