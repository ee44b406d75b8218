// One instance per user and data folder. An interface start first asks the
// instance already running (if any) to take its documents; when one does, the
// start ends before it opens the database, so that two instances never write
// the same preferences or empty each other's temporary folder. Otherwise it
// becomes the instance that later starts hand their documents to. A
// command-line run with options always runs on its own and never listens.

#include "core/App.h"

#include "platform/Folders.h"
#include "platform/InstanceChannel.h"
#include "windowkit/WindowRegistry.h"

#include <QDir>
#include <QWidget>

using platform::InstanceServer;

namespace {

constexpr int kHandOverAttempts = 10;
constexpr int kLockWaitMs = 500;

void LogNoAnswer() {
    App::SystemLog(QStringLiteral("Corvelle : the running Marquillo does not answer; end it "
                                  "before starting Marquillo again"));
}

// What a start whose documents the running instance answered for says, and
// its status: a document that could not be handed over fails the start, so
// that whoever started it knows that not everything it named was opened.
ExitCode TellHandOver(platform::InstanceHandOver handOver, const QStringList& given,
                      const QStringList& documents, const QStringList& refused) {
    for (const QString& path : refused)
        App::SystemLog(QStringLiteral("Corvelle : not an existing file : ") + path);
    if (given.isEmpty()) {
        App::SystemLog(QStringLiteral("Corvelle : the running Marquillo brought forward"));
        return ExitCode::Success;
    }
    if (handOver == platform::InstanceHandOver::NoneTaken || documents.isEmpty()) {
        App::SystemLog(QStringLiteral("Corvelle : nothing was opened: none of the documents is an "
                                      "existing file that the running Marquillo can read"));
        return ExitCode::DocumentUnreadable;
    }
    App::SystemLog(QStringLiteral("Corvelle : documents handed to the running Marquillo"));
    return refused.isEmpty() ? ExitCode::Success : ExitCode::DocumentUnreadable;
}

} // namespace

std::optional<ExitCode> App::HandToRunningInstance() {
    const QString socket = platform::InstanceSocketPath(platform::DataFolderLocation());
    if (socket.isEmpty()) {
        SystemLog(QStringLiteral("Corvelle : no private runtime folder: this start runs alone"));
        return std::nullopt;
    }
    // The running instance has a working folder of its own: names relative
    // to this start's folder are made absolute here, where they mean what
    // the user typed.
    QStringList refused;
    const QStringList documents = platform::AcceptablePaths(
        platform::AbsolutePaths(documents_, QDir::currentPath()), &refused);
    // A start that finds the instance still starting (it holds the lock but
    // does not listen yet) waits on the lock a little, then asks again.
    for (int attempt = 0; attempt < kHandOverAttempts; ++attempt) {
        switch (const platform::InstanceHandOver handOver =
                    platform::SendToRunningInstance(socket, documents)) {
        case platform::InstanceHandOver::Delivered:
        case platform::InstanceHandOver::NoneTaken:
            return TellHandOver(handOver, documents_, documents, refused);
        case platform::InstanceHandOver::NotAnswered:
            LogNoAnswer();
            return ExitCode::StartupFailed;
        case platform::InstanceHandOver::PartlyDelivered:
            // It did answer: ending it would lose its unsaved work.
            SystemLog(QStringLiteral("Corvelle : the running Marquillo stopped answering after "
                                     "taking part of the documents; the others were not opened"));
            return ExitCode::StartupFailed;
        case platform::InstanceHandOver::TooLong:
            SystemLog(QStringLiteral("Corvelle : a document name is too long to hand to the "
                                     "running Marquillo; nothing was opened"));
            return ExitCode::DocumentUnreadable;
        case platform::InstanceHandOver::NoInstance:
            break;
        }
        auto server = std::make_unique<InstanceServer>();
        switch (server->Listen(socket, kLockWaitMs)) {
        case InstanceServer::ListenResult::Listening:
            connect(server.get(), &InstanceServer::DocumentsReceived, this, &App::ReceiveDocuments);
            connect(server.get(), &InstanceServer::MessageRefused, this, [](const QString& reason) {
                SystemLog(QStringLiteral("Corvelle : ignored a message from another start : ") +
                          reason);
            });
            instanceServer_ = std::move(server);
            return std::nullopt;
        case InstanceServer::ListenResult::AnotherInstance:
            continue;
        case InstanceServer::ListenResult::Failed:
            SystemLog(QStringLiteral("Corvelle : cannot listen for other starts : ") +
                      server->errorString());
            return std::nullopt;
        }
    }
    LogNoAnswer();
    return ExitCode::StartupFailed;
}

void App::ReceiveDocuments(const QStringList& paths) {
    if (paths.isEmpty()) {
        SystemLog(QStringLiteral("Corvelle : another start asked for this instance"));
        QWidget* window = activeWindow();
        if (!window)
            window = WindowRegistry::instance().Head();
        // A program with no window to show would come forward as nothing:
        // the document list is where a start without documents begins.
        if (window)
            BringForward(window);
        else
            OpenDocList();
        return;
    }
    for (const QString& path : paths) {
        SystemLog(QStringLiteral("Corvelle : received from another start : ") + path);
        Event_OpenDocument(path);
    }
}
