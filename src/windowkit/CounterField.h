#pragma once

// A window's counter field (the document window's toolbar, the document
// list, the stamp editor) as the program keeps it: at every moment it shows
// the number that the next stamp of the current preset prints. It follows
// the program's counter notice (a stamp or a run in any window, an undo, a
// counter typed elsewhere, another preset made current, the database written
// by another run), and shows the number when asked. Showing writes nothing:
// the window's own handler of what the user types (textEdited) hands the
// text to TakeTyped, the only road by which the field sets the counter.
//
// What the user typed is the user's: as long as the preset's counter is the
// one typed (no stamp, undo or other field moved it), the field keeps the
// text as typed, and a counter another run stores meanwhile does not replace
// it: the next stamp prints the number the field shows.
//
// The field takes every counter there is, up to CounterRange::kHighest, in
// digits only, and shows the number it holds whole: it keeps its design
// width for a short number and grows to the right, over the free space
// before the next control of its row, for a longer one; where that space is
// short (the suffix shown beside it), its font gets smaller.
//
// A field of a hidden window (a working window of the document list) goes by
// what this program knows of the counter and reads the database when it is
// shown, so that a batch over many documents reads it once, not once per
// working window; nor is it sized for its number until it is shown, so that
// a number shown in a list of hundreds of documents does not lay out each
// document's field again.

#include <QFont>
#include <QObject>

#include <optional>

struct ProgramState;
class QLineEdit;

class CounterField : public QObject {
    Q_OBJECT

public:
    // Follows `field` (and is deleted with it) for the program `state`.
    CounterField(ProgramState& state, QLineEdit& field);

    // Shows the number now. A text that already reads as it ("0012" typed
    // for 12, a field the user emptied for 0) stays as it is; a field that
    // has shown no number yet shows it, 0 included; a field that holds the
    // user's counter keeps it.
    void Show();
    // The number the field is to show.
    qint64 Number() const;
    // The user typed in the field: what it reads is the user's counter for
    // the current preset (the counter preference alone without one), set
    // over whatever counter the database holds now.
    void TakeTyped();

    // Sizes the field for the number it holds (also after a control of its
    // row was shown or hidden); a field nobody sees is sized when shown.
    void Fit();
    // How many times the field was sized so far.
    int Layouts() const { return layouts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Typed {
        qint64 preset; // its ID, 0 without a current preset
        qint64 counter;
    };

    bool Seen() const;
    int Needs(const QFont& font) const;
    int Room() const;
    bool HoldsTheUsers() const;
    void KeepTheUsers();
    void SetText(qint64 number);

    ProgramState& state_;
    QLineEdit& field_;
    const int designWidth_;
    QFont font_;           // the font the window gave the field
    bool fitting_ = false; // the font set is Fit's own
    bool shownOnce_ = false;
    bool unfitted_ = false; // sized for another number while nobody saw it
    int layouts_ = 0;
    std::optional<Typed> typed_; // what the user typed, while it is the counter
};
