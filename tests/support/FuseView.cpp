/*
 * Runs bindfs to show a folder a second time and accepts the result only when stat reports two
 * different devices. The constructor settles mounted_ once, and the destructor unmounts only when
 * it is true.
 */
#include "FuseView.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sys/stat.h>

namespace testsupport {

namespace {

// Runs `program` with `arguments` to its end; true when it ended with 0.
bool Ran(const QString& program, const QStringList& arguments) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return false;
    QProcess process;
    process.start(found, arguments);
    // A program still running after 60 seconds, or one that crashed, counts as failed, whatever
    // its exit code.
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool OnAnotherDevice(const QString& folder, const QString& view) {
    struct stat real = {};
    struct stat shown = {};
    return ::stat(QFile::encodeName(folder).constData(), &real) == 0 &&
           ::stat(QFile::encodeName(view).constData(), &shown) == 0 && real.st_dev != shown.st_dev;
}

} // namespace

FuseView::FuseView(const QString& folder, const QString& view) : view_(view) {
    if (!QFile::exists(QStringLiteral("/dev/fuse")))
        return;
    mounted_ = Ran(QStringLiteral("bindfs"), {QStringLiteral("--no-allow-other"), folder, view}) &&
               OnAnotherDevice(folder, view);
    // bindfs may have mounted the view although the device check failed, so an unmount is tried
    // here; the destructor will not do it.
    if (!mounted_)
        Ran(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-q"), view});
}

FuseView::~FuseView() {
    // fusermount3 is the second try, for systems where fusermount is missing or fails.
    if (!mounted_)
        return;
    // Lazily, so that a descriptor a test still holds does not keep it.
    if (!Ran(QStringLiteral("fusermount"), {QStringLiteral("-u"), QStringLiteral("-z"), view_}))
        Ran(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), view_});
}

} // namespace testsupport
