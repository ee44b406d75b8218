#pragma once

// Why an update check got no version file to compare, as one sentence for
// the user who asked for the check: a check that could not be made must
// never read as "the version in use is the latest".

#include <QString>

namespace platform {
struct HttpResult;
}

namespace UpdateCheckFailure {

// The message shown for a check the user asked for, around `reason`.
QString Message(const QString& reason);

// The reason of a transfer of the version file that failed.
QString Reason(const platform::HttpResult& result);
// The network cannot be reached for the server's address.
QString NoNetwork();
// The server's address is neither https nor http to this computer.
QString AddressRefused();
// The server sent something that is no version file.
QString Unreadable();

} // namespace UpdateCheckFailure
