#include "core/App.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>

namespace {

class Throwing : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) {
            throw std::runtime_error("handler failed");
        }
        return QObject::event(e);
    }
};

QString programPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/marquillo");
}

} // namespace

TEST(App, ExceptionInEventHandlerIsCaughtAndProgramGoesOn) {
    Throwing target;
    QEvent event(QEvent::User);
    EXPECT_NO_THROW(QCoreApplication::sendEvent(&target, &event));

    // The loop still delivers events afterwards.
    bool delivered = false;
    QMetaObject::invokeMethod(
        &target, [&] { delivered = true; }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered);
}

TEST(App, ProgramStartsAndQuitsCleanlyWhenAsked) {
    QTemporaryDir home; // a data folder of its own
    ASSERT_TRUE(home.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
    // An interface start listens in the runtime folder: a private one.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    program.setProcessEnvironment(env);
    program.setReadChannel(QProcess::StandardError);
    program.start(programPath(), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    // The start-up runs from the event loop: once it is done, the loop is up.
    QByteArray err;
    while (!err.contains("Corvelle : AppInit Done") && program.waitForReadyRead(60000)) {
        err += program.readAllStandardError();
    }
    ASSERT_EQ(program.state(), QProcess::Running) << err.toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
