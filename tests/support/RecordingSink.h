#pragma once

// Messages meant for the user, recorded instead of shown, and a program state
// that records its own.

#include "common/MessageSink.h"

#include <QStringList>

class RecordingSink : public MessageSink {
public:
    void ShowMessage(const QString& text) override { messages << text; }
    QStringList messages;
};

// `State` (a ProgramState or a state derived from it) whose messages are
// recorded in `messages`.
template <class State> struct Recording : State {
    Recording() { this->SetMessageSink(&sink); }
    ~Recording() override { this->SetMessageSink(nullptr); }
    RecordingSink sink;
    QStringList& messages = sink.messages;
};
