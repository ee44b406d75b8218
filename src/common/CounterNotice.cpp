/*
 * Sends one signal, moved(), for two kinds of event: a call to Tell(), and a write to the watched
 * file, which StoreWritten turns into a Tell(). While Hold objects live, Tell() only notes the
 * change in told_, and the end of the last one sends a single signal.
 */
#include "common/CounterNotice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>

CounterNotice& CounterNotice::Program() {
    static CounterNotice notice;
    return notice;
}

CounterNotice::CounterNotice() = default;

CounterNotice::~CounterNotice() = default;

void CounterNotice::Tell() {
    if (held_ > 0) {
        told_ = true;
        return;
    }
    emit moved();
}

CounterNotice::Hold::Hold() {
    ++Program().held_;
}

CounterNotice::Hold::~Hold() {
    CounterNotice& notice = Program();
    if (--notice.held_ > 0 || !notice.told_)
        return;
    // Cleared before the signal, so that a listener that tells or holds again starts afresh.
    notice.told_ = false;
    emit notice.moved();
}

void CounterNotice::WatchStore(const QString& file) {
    // A file that was missing at the first call is not watched yet, so the same name goes through
    // again.
    if (file.isEmpty() || (file == watched_ && watcher_ && !watcher_->files().isEmpty()))
        return;
    if (!watcher_) {
        if (!QCoreApplication::instance())
            return;
        watcher_ = new QFileSystemWatcher(QCoreApplication::instance());
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, &CounterNotice::StoreWritten);
    }
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    watched_ = file;
    if (QFileInfo::exists(file))
        watcher_->addPath(file);
}

void CounterNotice::StoreWritten(const QString& file) {
    // A file replaced by another of its name is no longer watched: the
    // new one is.
    if (!watcher_->files().contains(file) && QFileInfo::exists(file))
        watcher_->addPath(file);
    Tell();
}
