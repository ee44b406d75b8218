/*
 * Sends files over FTP in the background, each on its own worker thread. Send opens a transfer per
 * file and passes it to Start; the worker reports through Tell and, when its transfer ends, queues
 * Done on the manager's thread. The workers touch their own Upload but not uploads_ or failed_, so
 * these two need no lock. An upload counts as running while it is in uploads_, and Done takes it
 * out, joins its thread and collects failures until the list is empty.
 */
#include "tools/UploadManager.h"

#include "common/ProgramState.h"
#include "platform/net/FtpUpload.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

namespace {

// How often at most an upload tells the interface of its progress, besides
// each change of its percentage.
constexpr qint64 kProgressIntervalMs = 200;

} // namespace

UploadManager::UploadManager(ProgramState& state, QObject* parent)
    : QObject(parent), state_(state) {
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &UploadManager::CancelAll);
}

UploadManager::~UploadManager() {
    // After a normal quit the aboutToQuit connection has already emptied uploads_, and this call
    // finds nothing to do.
    CancelAll();
}

void UploadManager::Log(const QString& line) {
    state_.WriteCommandLineDebugLog(line);
}

// Null once Done has taken the upload out, so an id from an ended upload is harmless to Name,
// Running and Cancel.
UploadManager::Upload* UploadManager::Find(int id) const {
    const auto found = std::find_if(uploads_.begin(), uploads_.end(),
                                    [id](const auto& upload) { return upload->id == id; });
    return found == uploads_.end() ? nullptr : found->get();
}

QString UploadManager::Name(int id) const {
    const Upload* upload = Find(id);
    return upload ? upload->name : QString();
}

bool UploadManager::Running(int id) const {
    return Find(id) != nullptr;
}

void UploadManager::Cancel(int id) {
    if (Upload* upload = Find(id))
        upload->transfer->Cancel();
}

QList<int> UploadManager::Send(const QStringList& files) {
    const platform::FtpLogin login{state_.Pref_FTPUser, state_.Pref_FTPPass, state_.Pref_FTPPort};
    QList<int> started;
    for (const QString& file : files) {
        const QString name = QFileInfo(file).fileName();
        Log(QStringLiteral("Corvelle : External Link : Ftp sending ") + name);
        if (QFileInfo(file).isDir()) {
            Log(QStringLiteral("Corvelle : External Link : ") + name +
                QStringLiteral(" is a folder, not sent"));
            failed_ << name;
            continue;
        }
        QString error;
        auto transfer = platform::FtpUpload::Open(
            file, platform::FtpUrl(state_.Pref_FTPAdress, name), login, &error);
        if (!transfer) {
            // CURLE_READ_ERROR: the file could not be read.
            Log(QStringLiteral("Corvelle : FtpWorkThread result : 26 ") + error);
            failed_ << name;
            continue;
        }
        if (platform::FtpPlainAllowed())
            Log(QStringLiteral("Corvelle : FtpWorkThread : connection not encrypted"));
        auto upload = std::make_unique<Upload>();
        upload->id = nextId_++;
        upload->transfer = std::move(transfer);
        upload->name = name;
        started << upload->id;
        Start(std::move(upload));
    }
    // With nothing running, no Done will follow to show the failures, so they are shown here;
    // allDone is not emitted in that case.
    if (uploads_.empty())
        ShowFailures();
    return started;
}

void UploadManager::Start(std::unique_ptr<Upload> upload) {
    Upload* raw = upload.get();
    const int id = raw->id;
    raw->transfer->SetProgressHandler(
        [this, raw](int percent, const QString& status) { Tell(*raw, percent, status); });
    raw->thread = QThread::create([this, raw, id] {
        raw->code = raw->transfer->Perform();
        QMetaObject::invokeMethod(
            this, [this, id] { Done(id); }, Qt::QueuedConnection);
    });
    // Stored before the thread starts, so Done can find the id. The worker's raw pointer stays
    // valid when the vector grows, because the Upload itself does not move.
    uploads_.push_back(std::move(upload));
    raw->thread->start();
}

// On the upload's thread.
void UploadManager::Tell(Upload& upload, int percent, const QString& status) {
    // After 25% is told, another 25% 50 ms later is dropped, while 26% passes at once; an
    // unchanged percentage passes again after 200 ms.
    if (percent == upload.toldPercent && upload.told.isValid() &&
        upload.told.elapsed() < kProgressIntervalMs)
        return;
    upload.toldPercent = percent;
    upload.told.start();
    const int id = upload.id;
    QMetaObject::invokeMethod(
        this, [this, id, percent, status] { emit progress(id, percent, status); },
        Qt::QueuedConnection);
}

void UploadManager::Done(int id) {
    const auto found = std::find_if(uploads_.begin(), uploads_.end(),
                                    [id](const auto& upload) { return upload->id == id; });
    if (found == uploads_.end())
        return; // ended already (cancelled at quit)
    // Taken out before the signals below, so a slot of finished sees Running(id) false and gets an
    // empty Name(id).
    const std::unique_ptr<Upload> upload = std::move(*found);
    uploads_.erase(found);
    // Done is queued from inside the thread's function, which may still be returning; a QThread
    // must not be deleted while it runs.
    upload->thread->wait();
    delete upload->thread;
    const int code = upload->code;
    Log(QStringLiteral("Corvelle : FtpWorkThread result : ") + QString::number(code));
    if (code != 0) {
        Log(QStringLiteral("Corvelle : FtpWorkThread DebugData : ") +
            upload->transfer->DebugText());
        failed_ << upload->name;
    }
    emit finished(id, code);
    if (!uploads_.empty())
        return;
    ShowFailures();
    emit allDone();
}

void UploadManager::ShowFailures() {
    if (failed_.isEmpty())
        return;
    state_.ShowMessage(tr("These files were not sent:") + QLatin1Char('\n') +
                       failed_.join(QLatin1Char('\n')));
    failed_.clear();
}

void UploadManager::CancelAll() {
    // All are cancelled before the first wait, so they wind down together. The Done calls their
    // workers queued find no entry later and return.
    for (const auto& upload : uploads_)
        upload->transfer->Cancel();
    while (!uploads_.empty())
        Done(uploads_.front()->id);
}
