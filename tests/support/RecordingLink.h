#pragma once

// The external link's steps for tests: the selection window answers with the
// names a test chose (all of them unless told otherwise), and the upload and
// the command record the files handed to them, in the order they ran.

#include "tools/LinkModule.h"

#include <QStringList>

#include <optional>
#include <vector>

class RecordingLink : public LinkModule::Steps {
public:
    struct Call {
        QString step; // "ftp" or "command"
        QStringList files;
    };

    QStringList SelectDoc(QWidget*, QWidget*, const QStringList& names) override {
        offered.push_back(names);
        return ticked ? *ticked : names;
    }
    void SendFtpNew(const QStringList& files) override { calls.push_back({"ftp", files}); }
    void CmdSend(const QStringList& files) override { calls.push_back({"command", files}); }

    // What SelectDoc answers; all the names offered when unset.
    std::optional<QStringList> ticked;
    std::vector<QStringList> offered;
    std::vector<Call> calls;
};
