#pragma once

// What the program and the updater know of the update server and of their
// own installation: the base address, the version file's grammar, the private
// folders of the update, and the mark of a self-updating installation.

#include <QString>
#include <QStringList>

#include <optional>

namespace UpdateServer {

// The base address of every update request, ending with "/": the
// environment variable MARQUILLO_UPDATE_BASE_URL when it is set, else the
// build's setting. Empty: no update check at all.
QString BaseUrl();

// An extra trusted certificate (PEM) for the update server, from the
// environment variable MARQUILLO_UPDATE_CA_FILE; empty when none.
QString CaFile();

// Size caps of the three downloads.
inline constexpr qint64 kVersionFileMaxBytes = 4 * 1024;
inline constexpr qint64 kNotesMaxBytes = 1024 * 1024;
inline constexpr qint64 kArchiveMaxBytes = 512LL * 1024 * 1024;
inline constexpr qint64 kSignatureMaxBytes = 1024;

// The version file's text with every CR and LF deleted (not replaced).
QString RemoveLineEndings(const QString& text);

// The three fields of a version file's text: trimmed, then split at every
// "%"; the fields themselves are not trimmed.
struct VersionFile {
    QString version;
    QString archive; // the file name of the Linux release archive
    QString windows; // the Windows installer; kept, not used
};
std::optional<VersionFile> ParseVersionFile(const QString& text);

// A version with its dots removed: the digits that name the notes file.
QString VersionDigits(const QString& version);

// A plain file name (letters, digits, ".", "_", "+", "-"), not "." or "..".
bool IsPlainFileName(const QString& name);

// The file holding the release notes of a version: "MQversion<digits>.rtf".
QString NotesFileName(const QString& versionDigits);

// The folder of the update's private files, $XDG_CACHE_HOME/marquillo
// (~/.cache/marquillo), and its two working folders: the updater's running
// copy and the updater's downloads.
QString CacheFolder();
QString UpdaterCopyFolder(); // .../CorvelleUpdater
QString UpdaterWorkFolder(); // .../CorvelleUpdate

// The task database shared by the program and the updater:
// <data folder>/CorvelleUpdater.db.
QString TaskDatabasePath();

// ---- The self-updating installation ----
// A root <root>/bin/marquillo, <root>/bin/marquillo-updater,
// <root>/share/marquillo/... is one the updater may replace only when it
// holds the mark share/marquillo/install.json naming the product and its
// version. Any other copy (a system package, a build tree) updates the way
// it was installed.
struct InstallMark {
    QString product;
    QString version;
    QString platform;
};
QString InstallMarkPath(const QString& root);
std::optional<InstallMark> ReadInstallMark(const QString& root);

// The default root of a user's own installation: ~/.local/opt/Marquillo.
QString DefaultInstallRoot();

// The canonical path of `root` when it is a marked installation of this
// product that the user owns, reached without a link, and none of the
// system's shared folders; otherwise empty.
QString CheckedInstallRoot(const QString& root);

// The install root of the running program (the folder above its bin/), when
// it is a checked one; otherwise empty.
QString RunningInstallRoot();

} // namespace UpdateServer
