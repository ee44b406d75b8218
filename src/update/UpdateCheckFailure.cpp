/*
 * Builds the sentences shown when an update check fails. Reason picks one from the kind of
 * transfer error, the small functions supply those that need no detail, and Message wraps the
 * chosen reason in the text for the user.
 */
#include "update/UpdateCheckFailure.h"

#include "common/L10n.h"
#include "platform/net/HttpTransfer.h"

namespace UpdateCheckFailure {

QString Message(const QString& reason) {
    return L10n::Text("UpdateCheckFailure", "kCheckNotMade",
                      "Marquillo could not check for an update. %1")
        .arg(reason);
}

// Detail comes from the status for an HTTP answer and from the transfer's message for a connection
// failure: status 404 reads "The update server answered 404 instead of sending the version file."
QString Reason(const platform::HttpResult& result) {
    using platform::HttpError;
    switch (result.error) {
    case HttpError::RefusedUrl:
        return AddressRefused();
    case HttpError::Status:
        return L10n::Text("UpdateCheckFailure", "kStatus",
                          "The update server answered %1 instead of sending the version file.")
            .arg(result.status);
    case HttpError::TimedOut:
        return L10n::Text("UpdateCheckFailure", "kTimedOut",
                          "The update server did not answer in time.");
    case HttpError::Connection:
        return L10n::Text("UpdateCheckFailure", "kNotReached",
                          "The update server could not be reached (%1).")
            .arg(result.message);
    // Both cases share the sentence used for a version file that cannot be read.
    case HttpError::Cut:
    case HttpError::TooLarge:
        return Unreadable();
    // Catches the remaining error kinds, so the user still gets a sentence with the transfer's own
    // message in it.
    default:
        return L10n::Text("UpdateCheckFailure", "kNotFetched",
                          "The version file could not be fetched (%1).")
            .arg(result.message);
    }
}

QString NoNetwork() {
    return L10n::Text("UpdateCheckFailure", "kNoNetwork", "The network cannot be reached.");
}

QString AddressRefused() {
    return L10n::Text("UpdateCheckFailure", "kAddressRefused",
                      "The address of the update server is refused: it must use https.");
}

QString Unreadable() {
    return L10n::Text("UpdateCheckFailure", "kUnreadable",
                      "The version file that the update server sent could not be read.");
}

} // namespace UpdateCheckFailure
