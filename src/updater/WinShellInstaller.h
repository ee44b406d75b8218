#pragma once

// The installer process of the other platform's branch: it reports to its
// window when it completes. This build starts no installer, so its
// completion handler does nothing.

#include <QPointer>
#include <QProcess>

namespace updater {

class wUpdater;

class WinShellInstaller : public QProcess {
    Q_OBJECT

public:
    explicit WinShellInstaller(QObject* parent = nullptr);
    QPointer<wUpdater> MyWindow;

    void Event_Completed() {}
};

} // namespace updater
