// The password check that precedes opening a PDF. The file is probed once;
// the user is asked only when the file cannot be opened without a password
// (a file that only restricts permissions opens as it is), and never in a
// silent run. The result is typed, so that no password can be mistaken for
// a cancel or a refusal.

#include "core/App.h"

#include "platform/pdf/PdfDocument.h"
#include "windows/wPassword.h"

#include <QLineEdit>

namespace {

std::optional<QString> AskWithWindow() {
    wPassword prompt;
    prompt.exec();
    if (prompt.ButtonPushed != 1) {
        return std::nullopt;
    }
    return prompt.TFPass()->text(); // exactly as typed
}

} // namespace

PdfPasswordCheck App::Mac_IsPdfEncrypted(const QString& path) {
    const platform::PdfPasswordPrompt prompt = [this](int, bool) -> std::optional<QString> {
        if (silent_) {
            return std::nullopt; // nobody can answer a prompt in a silent run
        }
        return PasswordPrompt ? PasswordPrompt() : AskWithWindow();
    };
    return PasswordCheckOf(platform::PdfDocument::open(path, prompt, 1));
}

PdfPasswordCheck App::PasswordCheckOf(platform::PdfOpenResult opened) const {
    PdfPasswordCheck check;
    const auto handOn = [&] {
        check.opened = std::make_shared<platform::PdfOpenResult>(std::move(opened));
    };
    switch (opened.status) {
    case platform::PdfOpenStatus::NotEncrypted:
        check.result = PdfPasswordCheck::Result::NotEncrypted;
        handOn();
        break;
    case platform::PdfOpenStatus::Unlocked:
        // A file that opens without a password needs none from the caller.
        check.result = opened.password.isEmpty() ? PdfPasswordCheck::Result::NotEncrypted
                                                 : PdfPasswordCheck::Result::Unlocked;
        check.password = opened.password;
        handOn();
        break;
    case platform::PdfOpenStatus::WrongPassword:
        check.result = PdfPasswordCheck::Result::WrongPassword;
        break;
    case platform::PdfOpenStatus::Cancelled:
        check.result =
            silent_ ? PdfPasswordCheck::Result::WrongPassword : PdfPasswordCheck::Result::Cancelled;
        break;
    case platform::PdfOpenStatus::NotPdf:
    case platform::PdfOpenStatus::Unreadable:
        check.result = PdfPasswordCheck::Result::NotAPdf;
        check.message = opened.message;
        break;
    }
    return check;
}
