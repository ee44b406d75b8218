/*
 * Sends user messages to the run log behind a fixed prefix.
 */
#include "common/MessageSink.h"

#include "common/RunLog.h"

void LogMessageSink::ShowMessage(const QString& text) {
    log_.Write(QStringLiteral("Corvelle : ") + text);
}
