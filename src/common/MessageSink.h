#pragma once

// Where headless code sends a message meant for the user. The interface puts
// a sink here that shows a message box; a silent run and the tests keep the
// default one, which writes the message to stderr and the run log. Code below
// the windows reports through a sink and never shows anything itself.

#include <QString>

class RunLog;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void ShowMessage(const QString& text) = 0;
};

// The sink of silent runs: each message becomes the run-log line
// "Corvelle : " + text.
class LogMessageSink final : public MessageSink {
public:
    explicit LogMessageSink(RunLog& log) : log_(log) {}
    void ShowMessage(const QString& text) override;

private:
    RunLog& log_;
};
