#pragma once

// A named temporary file of ours (the print copy, the print spool) that
// goes with this object, or with the process should a quit signal end it
// first: it is told to the quit signals (QuitSignals' RemoveOnQuit) by its
// folder, held open, and its identity, so that only that file is ever
// removed, whatever comes to its name later.

#include "platform/FileDescriptor.h"

#include <QByteArray>
#include <QString>

namespace platform {

class TemporaryFileRemoval {
public:
    // The file now at `path`; nothing is told when nothing stands there.
    explicit TemporaryFileRemoval(const QString& path);
    // Removes the file (when it is still the one told), then forgets it.
    ~TemporaryFileRemoval();
    TemporaryFileRemoval(const TemporaryFileRemoval&) = delete;
    TemporaryFileRemoval& operator=(const TemporaryFileRemoval&) = delete;

private:
    Descriptor folder_;
    QByteArray name_;
    FileIdentity identity_;
    int entry_ = -1;
};

} // namespace platform
