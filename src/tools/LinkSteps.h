#pragma once

// The external link's steps as the program carries them out: the selection
// window (wSelectDoc) over the calling window, the user's command
// (LinkCommand) under a progress window whose Cancel stops the command
// running, and the uploads (UploadManager) with a window of their own
// (ProgressWindow) per run.

#include "tools/LinkModule.h"

#include <functional>
#include <memory>

class UploadManager;
class wSelectDoc;
struct ProgramState;

class LinkSteps : public LinkModule::Steps {
public:
    explicit LinkSteps(ProgramState& state);
    ~LinkSteps() override;

    QStringList SelectDoc(QWidget* button, QWidget* window, const QStringList& names) override;
    void SendFtpNew(const QStringList& files) override;
    void CmdSend(const QStringList& files) override;

    // Shows the chooser modally (tests answer in place of the user).
    std::function<void(wSelectDoc& chooser)> ShowChooser;

    // The uploads started by any run, until they end or the program quits.
    UploadManager& Uploads() { return *uploads_; }

private:
    ProgramState& state_;
    std::unique_ptr<UploadManager> uploads_;
};
