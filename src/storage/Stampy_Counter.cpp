// A preset's counter as the one store of exhibit numbers that every run
// shares: numbers are taken from the preset's row before they are printed,
// so that two runs at the same time, or a run that dies half-way, never give
// one number twice.

#include "model/Stampy.h"

#include "common/CounterRange.h"
#include "common/L10n.h"
#include "common/ProgramState.h"
#include "platform/sql/RowSet.h"
#include "platform/sql/SqlDatabase.h"
#include "storage/StampyCounter.h"

namespace StampyCounter {

qint64 FirstNumber(qint64 own, qint64 known, qint64 stored) {
    // Another run moved the stored counter past ours: its numbers are
    // printed, ours continue after them.
    return stored != known && stored > own ? stored : own;
}

std::optional<qint64> ReadStored(platform::SqlDatabase& db, qint64 id) {
    auto rows = db.SQLSelect(QStringLiteral("select Counter from Stamps where Id = ?"), {id});
    if (db.Error() || rows->RowCount() < 1)
        return std::nullopt;
    return rows->IntegerValue(1);
}

} // namespace StampyCounter

std::optional<qint64> Stampy::TakeNumbers(ProgramState& state, qint64 count, QString& why,
                                          bool asPlanned) {
    if (!state.ZRDB || !state.ZRDB->IsConnected()) {
        // No store to share the numbers with (a program state of a test):
        // the preset's own counter is all there is.
        if (!CounterRange::RunFits(Counter, count)) {
            why = CounterRange::RunRefused(Counter, count);
            return std::nullopt;
        }
        StoredCounter = Counter + count;
        return Counter;
    }
    platform::SqlDatabase& db = *state.ZRDB;
    // The write lock first: the counter read below stays the stored one until
    // the new one is committed.
    platform::SqlTransaction transaction(db);
    if (!transaction.IsOpen()) {
        why = db.ErrorMessage();
        return std::nullopt;
    }
    // A settings import put another database in this one's place while this
    // run waited for the lock: numbers taken here would be given again.
    if (!db.StillAtItsPath()) {
        why = L10n::Text("Stampy", "kDatabaseReplaced",
                         "the database was replaced since this run opened it");
        return std::nullopt;
    }
    const std::optional<qint64> stored = StampyCounter::ReadStored(db, ID);
    if (!stored) {
        why = db.Error() ? db.ErrorMessage()
                         : QStringLiteral("the stamp preset %1 is not in the database").arg(ID);
        return std::nullopt;
    }
    const qint64 first = StampyCounter::FirstNumber(Counter, StoredCounter, *stored);
    if (!CounterRange::RunFits(first, count)) {
        // Past the bound the counter would wrap or print more than nine
        // digits: nothing is taken, and the counter shows where it stands.
        why = CounterRange::RunRefused(first, count);
        Counter = first;
        StoredCounter = *stored;
        return std::nullopt;
    }
    if (asPlanned && first != Counter) {
        why = QStringLiteral("another run has used the numbers from %1 on; the counter now "
                             "continues at %2")
                  .arg(Counter)
                  .arg(first);
        Counter = first;
        StoredCounter = *stored;
        return std::nullopt;
    }
    if (!db.SQLExecute(QStringLiteral("update Stamps set Counter = ? where Id = ?"),
                       {first + count, ID}) ||
        !transaction.Commit()) {
        why = db.ErrorMessage();
        return std::nullopt;
    }
    Counter = first;
    StoredCounter = first + count;
    return first;
}

void Stampy::FollowStoredCounter(ProgramState& state) {
    // Below the counter stored: numbers this run took and has yet to print
    // (or a counter the user set lower), which stay as they are.
    if (!state.ZRDB || !state.ZRDB->IsConnected() || ID == 0 || Counter < StoredCounter)
        return;
    const std::optional<qint64> stored = StampyCounter::ReadStored(*state.ZRDB, ID);
    if (!stored)
        return; // nothing known better than the preset's own counter
    Counter = StampyCounter::FirstNumber(Counter, StoredCounter, *stored);
    StoredCounter = *stored;
}
