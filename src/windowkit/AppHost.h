#pragma once

// What a window asks of the application that only the application can do: load
// the current preset's picture for the engine, make a preset current through
// the start-up's own route, check a PDF's password with the user, tell the
// user of a printing error. The windows take it by reference (beside the
// program state, ProgramState); core implements it (AppPrefs, App) and hands
// it to every window it makes, and a test hands its own program. So no window
// folder includes core.

#include <QString>
#include <QtGlobal>

#include <memory>

namespace platform {
struct PdfOpenResult;
}

// The outcome of the password check of a PDF.
struct PdfPasswordCheck {
    enum class Result {
        NotEncrypted,  // opens without a password; no prompt was shown
        Unlocked,      // the password typed unlocks it
        WrongPassword, // the password typed does not unlock it
        Cancelled,     // the prompt was left without OK
        NotAPdf,       // missing, unreadable or not a PDF
    };
    Result result = Result::NotAPdf;
    QString password; // the password that unlocks it (Unlocked)
    QString message;  // for the user, when the file is not a PDF
    // The file as the check opened it (canOpen()), for the window that shows
    // it next, so that a document is read once; may be null.
    std::shared_ptr<platform::PdfOpenResult> opened = nullptr;
    bool canOpen() const { return result == Result::NotEncrypted || result == Result::Unlocked; }
};

// A document on its way to its window. The password is handed to the window
// and kept by it alone: nothing else stores, logs or shows it.
struct DocumentToOpen {
    QString path;           // canonical path of an existing file
    QString password;       // empty when the document needs none
    bool readOnly = false;  // true for the help documents: never saved over
    qint64 windowIndex = 0; // the window's index in App.TheSourceFile
    // The file already opened by the password check (null: open it), taken
    // by the first window that opens the document.
    std::shared_ptr<platform::PdfOpenResult> opened = nullptr;
};

class AppHost {
public:
    virtual ~AppHost() = default;

    // Loads the current preset's picture into the engine's picture slots.
    virtual void LoadPicForStamps() = 0;
    // Makes the preset with that ID current, as the start-up does (the
    // default preset when none has it).
    virtual void MakePresetCurrent(qint64 presetId) = 0;
    // Whether a PDF can be opened, asking for its password when it is locked
    // (never in a silent run).
    virtual PdfPasswordCheck Mac_IsPdfEncrypted(const QString& path) = 0;
    // Shows the message of a printing error code.
    virtual void HandleGeneralError(int code) = 0;
};
