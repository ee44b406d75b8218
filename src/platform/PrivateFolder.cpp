/*
 * Creates a folder, judges by lstat what really stands at the path, and narrows its mode only once
 * kind and owner have passed.
 */
#include "platform/PrivateFolder.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool OwnedByUser(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && info.st_uid == ::geteuid();
}

bool MakeCheckedPrivateFolder(const QString& path, QString* why) {
    const auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    const QByteArray native = QFile::encodeName(path);
    // mkpath also succeeds when the folder already exists, so its success does not tell who made
    // it; the checks below do.
    if (!QDir().mkpath(path))
        return fail(QStringLiteral("cannot create %1").arg(path));
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return fail(QStringLiteral("cannot read %1").arg(path));
    if (S_ISLNK(info.st_mode) || !S_ISDIR(info.st_mode))
        return fail(QStringLiteral("%1 is not a folder of its own").arg(path));
    if (info.st_uid != ::geteuid())
        return fail(QStringLiteral("%1 belongs to another user").arg(path));
    // The mask keeps the set-id and sticky bits in the comparison: 02700 differs from 0700 and is
    // reset too.
    if ((info.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return fail(QStringLiteral("cannot make %1 private").arg(path));
    return true;
}

bool MakeOwnerOnlyFile(const QString& path) {
    // The file must already exist: chmod fails on a missing one, giving false.
    return ::chmod(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace platform
