// The run log's row: table CommandLine keeps the log of the last
// command-line run, which other programs read once the run has ended.

#include "storage/DB.h"

#include "common/RunLog.h"
#include "platform/sql/SqlDatabase.h"

namespace DB {

bool StoreCommandLineResults(platform::SqlDatabase& db, RunLog& log) {
    platform::SqlTransaction transaction(db);
    if (!db.SQLExecute(QStringLiteral("delete from CommandLine")))
        log.Write(QStringLiteral("Corvelle : unable to delete previous results"));
    if (!db.SQLExecute(QStringLiteral("insert into CommandLine (Results) values (?)"),
                       {log.Text()}) ||
        !transaction.Commit()) {
        log.Write(QStringLiteral("Corvelle : unable to save results : ") + db.ErrorMessage());
        return false;
    }
    return true;
}

} // namespace DB
