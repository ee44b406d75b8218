#pragma once

// A small floating window that shows a text taken from the clipboard (upper
// box) beside the description of the error met while using it (lower box).
// At most one exists: the accessor gives the open one or makes a new one,
// which shows itself; closing it destroys it with its texts. It stands ready
// for an operation that cannot use a clipboard text; nothing opens it yet.
// What the user types into either box is never read back.

#include <QString>
#include <QWidget>

class QGroupBox;
class QPlainTextEdit;

class wClipBoardError : public QWidget {
    Q_OBJECT

public:
    // The open window, or a new, empty one, shown.
    static wClipBoardError* instance();
    // The open window, or null; never makes one.
    static wClipBoardError* existing();

    // The texts last given to UpdateTA; empty at creation.
    QString ClipboardContent;
    QString ErrorMessage;

    QGroupBox* GroupBox1 = nullptr;
    QPlainTextEdit* TAClipboard = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QPlainTextEdit* TAError = nullptr;

    // Shows both texts as they are, replacing whatever the boxes held.
    void UpdateTA(const QString& clipboardContent, const QString& errorMessage);

private:
    wClipBoardError();
    void Layout();
    void CreateControls();
};
