// The legacy preferences import, kept behind a button the window never shows.
// The file work is storage/LegacyPrefsImport; the window chooses the file,
// hands over what it shows so that the import keeps it, and shows the
// imported preferences.

#include "windows/wPalette.h"

#include "common/FileTypes.h"
#include "storage/LegacyPrefsImport.h"

#include <QDir>
#include <QFileDialog>

std::optional<QString> wPalette::ChooseLegacyFile() {
    if (hooks_.ChooseLegacyFile)
        return hooks_.ChooseLegacyFile();
    const QString chosen = QFileDialog::getOpenFileName(this, QString(), QDir::homePath(),
                                                        DialogFilter({FileTypesText::Text()}));
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

void wPalette::BOldImport_Action() {
    const std::optional<QString> path = ChooseLegacyFile();
    if (!path)
        return;
    PrefSave();
    const LegacyPrefsImport::Hooks hooks{hooks_.CloseStampEditor, hooks_.ShowStampEditor};
    if (LegacyPrefsImport::run(state_, *path, hooks) == LegacyPrefsImport::Outcome::Imported)
        PrefLoad();
}
