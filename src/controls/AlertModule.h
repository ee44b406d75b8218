#pragma once

// The standard message dialog: an icon chosen by the alert type, a message, an
// explanation and up to three buttons. It answers which button closed it.
//
// In command-line (silent) runs nothing modal may be shown: there an alert
// writes its texts as one line to stderr and to the run-log hook instead,
// never blocks, and answers 0 (no button). The application makes a run silent
// (SetSilent) and hands the run log over (SetRunLogHook) when it starts with
// options.

#include <QByteArray>
#include <QString>

#include <functional>

class QWidget;

namespace AlertModule {

enum AlertTypes { Stop = 0, Note = 1, Caution = 2, NoIcon = 3, Question = 4 };

// Result codes.
constexpr int kActionButton = 1;
constexpr int kCancelButton = 2;
constexpr int kAlternateButton = 3;
constexpr int kNoButton = 0;

// Shows the dialog and waits for the user's answer: 1 the action (default)
// button, 2 cancel, 3 the alternate button, 0 otherwise. The action button is
// always shown; cancel and alternate only with a caption. With a parent the
// dialog is modal to that window, else to the whole application. A type other
// than 0 to 4 keeps the dialog's default icon.
int Alert(int alertType, const QString& message, const QString& explanation,
          const QString& actionCaption, const QString& cancelCaption,
          const QString& alternateCaption, QWidget* parent = nullptr);

// Silent runs: alerts are written, not shown.
void SetSilent(bool silent);
bool IsSilent();

// Receives every line that a silent alert writes (the run log); stderr is
// written all the same. An empty function removes it.
void SetRunLogHook(std::function<void(const QString& line)> hook);

// Answers the dialog in place of the user (tests of the callers): called with
// the dialog about to be shown, returns the result code to give. Cleared with
// an empty function.
using Responder =
    std::function<int(int alertType, const QString& message, const QString& explanation)>;
void SetResponder(Responder responder);

} // namespace AlertModule

namespace General_Utilities {

// --- Alerts (defined with AlertModule) ----------------------------------------

// AlertModule::Alert for texts that come as UTF-8 bytes.
int MyAlert(int alertType, const QByteArray& message, const QByteArray& explanation,
            const QByteArray& actionCaption, const QByteArray& cancelCaption,
            const QByteArray& alternateCaption, QWidget* parent = nullptr);

} // namespace General_Utilities
