#pragma once

// What the clipboard holds, made into a PDF file that a document window can
// open: a PDF file the clipboard names (a file URL, or a full path as text),
// PDF data, or a picture. Data and pictures become a new PDF in the temporary
// folder; a file the clipboard names is used where it lies and never copied.
//
// The clipboard comes from outside: only local files are taken (no other URL
// scheme, no "~" or "$" expansion, no shell), text is taken as it stands, and
// data must be a PDF to be written as one.

#include <QString>

class QMimeData;
struct ProgramState;

struct ClipboardDocument {
    QString path;           // the PDF to open, when ok
    bool temporary = false; // made in the temporary folder
    QString message;        // for the user, otherwise
    bool ok() const { return !path.isEmpty(); }
};

// The document in `data` (the clipboard's content); temporary files go to
// state.TempFolder.
ClipboardDocument DocumentFromClipboard(const QMimeData* data, const ProgramState& state);

// The message when the clipboard holds nothing that can become a document.
QString kClipboardHoldsNoDocument();
