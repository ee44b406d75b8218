/*
 * Forwards the process's finished signal to the completion handler, dropping its exit code and
 * status.
 */
#include "updater/WinShellInstaller.h"

#include "updater/wUpdater.h"

namespace updater {

WinShellInstaller::WinShellInstaller(QObject* parent) : QProcess(parent) {
    connect(this, &QProcess::finished, this, [this] { Event_Completed(); });
}

} // namespace updater
