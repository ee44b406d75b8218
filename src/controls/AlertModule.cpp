/*
 * Shows an alert with up to three buttons and reports which was chosen, or answers without a
 * window. Alert tries three ways in order: silent mode writes a line and returns, a set responder
 * answers in the user's place, and otherwise a message box is built, run and translated to a
 * result code. The silent flag, log hook and responder are shared by the whole process and stay as
 * set until changed.
 */
#include "controls/AlertModule.h"

#include "controls/AlertModule_Box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>

#include <atomic>
#include <cstdio>

namespace AlertModule {

namespace {

std::atomic<bool> gSilent{false};
// Guards the log hook only; the silent flag is atomic and needs no lock.
QMutex gHookMutex;

// A static inside the function is constructed on first use, so the hook can be set even while
// other globals are still being initialized.
std::function<void(const QString&)>& RunLogHook() {
    static std::function<void(const QString&)> hook;
    return hook;
}

// No mutex protects the responder, so setting it must not overlap with an Alert on another thread.
Responder& TheResponder() {
    static Responder responder;
    return responder;
}

// The buttons are told apart by role: the action button accepts, cancel
// rejects, the alternate one is the destructive choice.
constexpr QMessageBox::ButtonRole kActionRole = QMessageBox::AcceptRole;
constexpr QMessageBox::ButtonRole kCancelRole = QMessageBox::RejectRole;
constexpr QMessageBox::ButtonRole kAlternateRole = QMessageBox::DestructiveRole;

QMessageBox::Icon IconFor(int alertType, QMessageBox::Icon fallback) {
    switch (alertType) {
    case Stop:
        return QMessageBox::Critical;
    case Note:
        return QMessageBox::Information;
    case Caution:
        return QMessageBox::Warning;
    case NoIcon:
        return QMessageBox::NoIcon;
    case Question:
        return QMessageBox::Question;
    default:
        // An unknown type keeps the icon the caller passes, which for MakeAlertBox is that of a
        // new box.
        return fallback;
    }
}

void WriteSilently(const QString& message, const QString& explanation) {
    QStringList parts;
    for (const QString& text : {message, explanation}) {
        // Empty parts are skipped so that no stray separator is left: "Disk full" alone gives
        // "Alert : Disk full".
        if (!text.isEmpty()) {
            parts.append(text);
        }
    }
    const QString line = QStringLiteral("Alert : ") + parts.join(QStringLiteral(" - "));
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    // The lock is held during the call, so the hook cannot be replaced while it runs. The hook
    // must therefore not call SetRunLogHook or raise a silent alert itself, as this mutex is not
    // recursive.
    QMutexLocker lock(&gHookMutex);
    if (RunLogHook()) {
        RunLogHook()(line);
    }
}

} // namespace

// Builds the box without showing it, so its buttons and texts can be examined without running it.
std::unique_ptr<QMessageBox> MakeAlertBox(int alertType, const QString& message,
                                          const QString& explanation, const QString& actionCaption,
                                          const QString& cancelCaption,
                                          const QString& alternateCaption, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(IconFor(alertType, box->icon()));
    QPushButton* action = box->addButton(actionCaption, kActionRole);
    box->setDefaultButton(action);
    if (!cancelCaption.isEmpty()) {
        // Escape or closing the window then counts as clicking cancel, and ResultFor returns
        // kCancelButton.
        box->setEscapeButton(box->addButton(cancelCaption, kCancelRole));
    }
    if (!alternateCaption.isEmpty()) {
        box->addButton(alternateCaption, kAlternateRole);
    }
    box->setText(message);
    box->setInformativeText(explanation);
    // Within a parent the dialog blocks that window only; alone, the whole
    // application.
    box->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    return box;
}

int ResultFor(const QMessageBox& box, const QAbstractButton* clicked) {
    if (clicked == nullptr) {
        return kNoButton;
    }
    // buttonRole takes a non-const pointer, hence the cast. A button that is not in this box has
    // no valid role and ends in the default case.
    switch (box.buttonRole(const_cast<QAbstractButton*>(clicked))) {
    case kActionRole:
        return kActionButton;
    case kAlternateRole:
        return kAlternateButton;
    case kCancelRole:
        return kCancelButton;
    default:
        return kNoButton;
    }
}

int Alert(int alertType, const QString& message, const QString& explanation,
          const QString& actionCaption, const QString& cancelCaption,
          const QString& alternateCaption, QWidget* parent) {
    if (IsSilent()) {
        WriteSilently(message, explanation);
        // Nobody was asked, so callers must be ready for kNoButton as well as the three button
        // results.
        return kNoButton;
    }
    // Working on a copy lets the responder call SetResponder without destroying the function that
    // is running.
    if (const Responder responder = TheResponder()) {
        return responder(alertType, message, explanation);
    }
    const std::unique_ptr<QMessageBox> box = MakeAlertBox(
        alertType, message, explanation, actionCaption, cancelCaption, alternateCaption, parent);
    // exec runs its own event loop until the box closes, so other events of the program are
    // handled before Alert returns.
    box->exec();
    return ResultFor(*box, box->clickedButton());
}

void SetSilent(bool silent) {
    gSilent = silent;
}

void SetRunLogHook(std::function<void(const QString& line)> hook) {
    QMutexLocker lock(&gHookMutex);
    RunLogHook() = std::move(hook);
}

bool IsSilent() {
    return gSilent.load();
}

void SetResponder(Responder responder) {
    // An empty function brings the message boxes back.
    TheResponder() = std::move(responder);
}

} // namespace AlertModule

namespace General_Utilities {

int MyAlert(int alertType, const QByteArray& message, const QByteArray& explanation,
            const QByteArray& actionCaption, const QByteArray& cancelCaption,
            const QByteArray& alternateCaption, QWidget* parent) {
    // Empty byte arrays stay empty texts, so an empty cancel or alternate caption still leaves
    // that button out.
    return AlertModule::Alert(alertType, QString::fromUtf8(message), QString::fromUtf8(explanation),
                              QString::fromUtf8(actionCaption), QString::fromUtf8(cancelCaption),
                              QString::fromUtf8(alternateCaption), parent);
}

} // namespace General_Utilities
