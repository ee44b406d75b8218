#pragma once

// Tells whoever shows a stamp counter that a counter may have moved: a
// preset's counter written in memory (a stamp, a run, an undo, a counter the
// user typed in any window), another preset made current, or the database
// file written, by this program or by another run on the same data folder
// (a command-line run beside the interface). The counter fields listen and
// show the number again; the notice itself holds no counter. There is one,
// the program's, as there is one preset library and one current preset.

#include <QObject>
#include <QPointer>
#include <QString>

class QFileSystemWatcher;

class CounterNotice : public QObject {
    Q_OBJECT

public:
    // The program's notice.
    static CounterNotice& Program();

    // A counter in memory moved, or the current preset changed.
    void Tell();
    // While a run takes its numbers one after the other (a number a
    // document, or a page), the fields are told once, when the last hold
    // ends, rather than at every number: each would show and size itself
    // again for a number that the next one replaces at once.
    class Hold {
    public:
        Hold();
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    };
    // Also tells each write of the database file `file` (every process's),
    // from the event loop. A second call with the same file changes nothing;
    // another file replaces the one watched.
    void WatchStore(const QString& file);

signals:
    void moved();

private:
    CounterNotice();
    ~CounterNotice() override;
    void StoreWritten(const QString& file);

    // Owned by the application object, so that it ends with the event loop
    // it needs, not after it.
    QPointer<QFileSystemWatcher> watcher_;
    QString watched_;
    int held_ = 0;
    bool told_ = false; // while held: something moved
};
