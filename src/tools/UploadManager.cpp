#include "tools/UploadManager.h"

#include "common/ProgramState.h"
#include "platform/net/FtpUpload.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

UploadManager::UploadManager(ProgramState& state, QObject* parent)
    : QObject(parent), state_(state) {
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &UploadManager::CancelAll);
}

UploadManager::~UploadManager() {
    CancelAll();
}

void UploadManager::Log(const QString& line) {
    state_.WriteCommandLineDebugLog(line);
}

platform::FtpUpload* UploadManager::Last() const {
    return uploads_.empty() ? nullptr : uploads_.back()->transfer.get();
}

void UploadManager::Send(const QStringList& files) {
    const platform::FtpLogin login{state_.Pref_FTPUser, state_.Pref_FTPPass, state_.Pref_FTPPort};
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
        upload->transfer = std::move(transfer);
        upload->name = name;
        Upload* raw = upload.get();
        raw->thread = QThread::create([this, raw] {
            raw->code = raw->transfer->Perform();
            QMetaObject::invokeMethod(
                this, [this, raw] { Done(raw); }, Qt::QueuedConnection);
        });
        uploads_.push_back(std::move(upload));
        ++running_;
        raw->thread->start();
    }
    if (running_ == 0 && !failed_.isEmpty()) {
        state_.ShowMessage(tr("These files were not sent:") + QLatin1Char('\n') +
                           failed_.join(QLatin1Char('\n')));
        failed_.clear();
    }
}

void UploadManager::Done(Upload* upload) {
    const int code = upload->code;
    if (!upload->thread)
        return; // ended already (cancelled at quit)
    upload->thread->wait();
    delete upload->thread;
    upload->thread = nullptr;
    --running_;
    Log(QStringLiteral("Corvelle : FtpWorkThread result : ") + QString::number(code));
    if (code != 0) {
        Log(QStringLiteral("Corvelle : FtpWorkThread DebugData : ") +
            upload->transfer->DebugText());
        failed_ << upload->name;
    }
    if (running_ > 0)
        return;
    if (!failed_.isEmpty())
        state_.ShowMessage(tr("These files were not sent:") + QLatin1Char('\n') +
                           failed_.join(QLatin1Char('\n')));
    failed_.clear();
    emit allDone();
}

void UploadManager::CancelAll() {
    for (const auto& upload : uploads_) {
        if (upload->thread)
            upload->transfer->Cancel();
    }
    for (const auto& upload : uploads_) {
        if (!upload->thread)
            continue;
        upload->thread->wait();
        Done(upload.get());
    }
}
