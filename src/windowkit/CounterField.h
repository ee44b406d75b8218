#pragma once

// A window's counter field (the document window's toolbar, the document
// list, the stamp editor) as the program keeps it: at every moment it shows
// the number that the next stamp of the current preset prints. It follows
// the program's counter notice (a stamp or a run in any window, an undo, a
// counter typed elsewhere, another preset made current, the database written
// by another run), and shows the number when asked. Showing writes nothing:
// the window's own handler of what the user types (textEdited) is the only
// one that sets the counter.
//
// A field of a hidden window (a working window of the document list) goes by
// what this program knows of the counter and reads the database when it is
// shown, so that a batch over many documents reads it once, not once per
// working window.

#include <QObject>

struct ProgramState;
class QLineEdit;

class CounterField : public QObject {
    Q_OBJECT

public:
    // Follows `field` (and is deleted with it) for the program `state`.
    CounterField(ProgramState& state, QLineEdit& field);

    // Shows the number now. A text that already reads as it ("0012" typed
    // for 12, a field the user emptied for 0) stays as it is; a field that
    // has shown no number yet shows it, 0 included.
    void Show();
    // The number the field is to show.
    qint64 Number() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Seen() const;

    ProgramState& state_;
    QLineEdit& field_;
    bool shownOnce_ = false;
};
