#pragma once

// Small files that tests write and read back.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

namespace testsupport {

// Writes `bytes` to `path`, making the folders it needs; the test fails
// when the file cannot be written whole.
void WriteFile(const QString& path, const QByteArray& bytes = "x");

// The whole content of `path`; empty when it cannot be read.
QByteArray ReadFile(const QString& path);

// The names in `folder`, hidden ones and nodes of every kind included, sorted.
QStringList EntriesIn(const QString& folder);

// Everything under `folder`, not followed through links: each entry's path
// in it, with a file's bytes, "folder" for a folder, "link to <text>" for a
// link; what a test compares to show that nothing there changed.
std::map<QString, QByteArray> TreeIn(const QString& folder);

// The same, as text that a failed comparison prints readably.
std::map<std::string, std::string> TreeText(const QString& folder);

} // namespace testsupport
