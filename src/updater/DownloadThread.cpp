/*
 * Downloads the release archive to a file and then its signature into memory, reporting progress
 * and outcome through atomics that another thread polls.
 */
#include "updater/DownloadThread.h"

#include "common/UpdateServer.h"
#include "platform/net/HttpTransfer.h"

#include <cmath>

namespace updater {

namespace {

platform::HttpRequest Request(const QString& url, qint64 maxBytes) {
    platform::HttpRequest request;
    request.url = url;
    request.maxBytes = maxBytes;
    request.connectTimeoutSecs = 30;
    request.timeoutSecs = 0; // a large archive may take long, as long as it moves
    request.lowSpeedBytes = 1024;
    request.lowSpeedSecs = qEnvironmentVariableIsSet("MARQUILLO_UPDATER_LOW_SPEED_TIME")
                               ? qEnvironmentVariableIntValue("MARQUILLO_UPDATER_LOW_SPEED_TIME")
                               : 60;
    request.caFile = UpdateServer::CaFile();
    return request;
}

} // namespace

// The message is written before the code, because a reader that sees the code goes on to read the
// message. A code of 0 becomes -1, as 0 means no error.
void DownloadThread::Failed(int code, const QString& message) {
    LasterrorMessage = message;
    DownLoadError = code != 0 ? code : -1;
}

void DownloadThread::Event_Run() {
    const platform::HttpResult archive = platform::HttpGetToFile(
        Request(url, UpdateServer::kArchiveMaxBytes), TheFIleFolder,
        [this](qint64 received, qint64 expected) {
            // Stays at 0 while the total size is unknown; 512 of 2048 bytes gives 25.
            DownLoadDone =
                expected > 0 ? static_cast<int>(std::lround(100.0 * received / expected)) : 0;
        });
    if (!archive.ok()) {
        Failed(archive.curlCode, archive.message);
        return;
    }
    const platform::HttpResult signature =
        platform::HttpGet(Request(url + QStringLiteral(".sig"), UpdateServer::kSignatureMaxBytes));
    // No signature is a bad signature: the install stage refuses the archive.
    if (signature.ok())
        Signature = QByteArray::fromBase64(signature.body.trimmed());
    // Stored last, so a reader that sees it also finds Signature in its final state.
    done = true;
}

} // namespace updater
