/*
 * Turns a list of paths into a single caution alert and counts every outcome other than the action
 * button as a refusal, so a caller goes on only after a clear yes.
 */
#include "windowkit/ReplaceQuestion.h"

#include "common/L10n.h"
#include "common/Strings.h"
#include "controls/AlertModule.h"

#include <QDir>

namespace ReplaceQuestion {

namespace {

QString ReplaceText() {
    return L10n::Text("wTheDocList", "kReplace", "Replace");
}

QString MoreFilesText(qsizetype count) {
    return L10n::Text("wTheDocList", "kMoreFiles", "and %1 more").arg(count);
}

} // namespace

QString ReplaceFilesText() {
    return L10n::Text("wTheDocList", "kReplaceFiles", "These files exist already. Replace them?");
}

bool ConfirmReplacing(const QStringList& files, QWidget* parent) {
    if (files.isEmpty())
        return true;
    // Keeps the alert to thirteen lines at most: 15 files give twelve paths and "and 3 more",
    // while exactly 12 give the paths alone.
    constexpr qsizetype kNamed = 12;
    QStringList named;
    for (const QString& file : files.mid(0, kNamed))
        named << QDir::toNativeSeparators(file);
    if (files.size() > kNamed)
        named << MoreFilesText(files.size() - kNamed);
    return AlertModule::Alert(AlertModule::Caution, ReplaceFilesText(),
                              named.join(QLatin1Char('\n')), ReplaceText(), Strings::kCancel(),
                              QString(), parent) == AlertModule::kActionButton;
}

} // namespace ReplaceQuestion
