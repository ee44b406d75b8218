#pragma once

// The release-notes view of the update window: a read-only text view with a
// vertical scroll bar, into which notes that arrive as RTF are read as data
// (text, paragraphs, tabs, bold, italic, underline) by the program's own RTF
// reader. Nothing of the notes is taken as HTML, no resource is fetched and
// no link is opened; notes that are not RTF show as plain text.

#include <QByteArray>
#include <QPointer>
#include <QWidget>

class QTextEdit;
class WUpdate2;

class CCMacUpdate : public QWidget {
    Q_OBJECT

public:
    explicit CCMacUpdate(QWidget* parent = nullptr);

    // The window that embeds the view; it receives the view in its
    // scrollview and textView when the view is made.
    QPointer<WUpdate2> MyWIndow;

    // Makes the text view (the host control's view request).
    QTextEdit* CocoaControlMBS1_GetView();

    // Inserts `notes` at the start of `view`, in front of what it holds.
    static void InsertNotes(QTextEdit& view, const QByteArray& notes);

private:
    QTextEdit* view_ = nullptr;
};
