#pragma once

// Stamping a document: the one act that puts stamps of a preset on the pages
// of a document model, whoever asks (a document window's commands, the
// document list, the index run, the command line). It owns the preset's
// counter while it stamps:
//
// - the numbers a stamp prints are taken from the database when it is
//   printed (Stampy::TakeNumbers), a single stamp in the window included,
//   so that a crash, a kill or an export right after it never gives its
//   number again; a run of many stamps takes all of its numbers first;
// - it composes (the engine's composer, on worker threads for a batch),
//   places (Marquillo::PlaceOnPage, CopiedOrPlaced), renumbers the later
//   stamps of the preset that a stamp placed before them pushes on
//   (Marquillo::UpdateStampsInWindowInsert), and records the undo step;
// - it writes the preset's counter (and the counter preference when the
//   preset is the current one) and tells it through the model's
//   counterChanged signal and the program's counter notice, which the
//   counter fields show.
//
// Undo and redo never move a counter back, in the document or in the
// database: a number once printed is never given again (a gap is
// acceptable, a number twice never is). A stamp that they bring back keeps
// its number when no other stamp of its preset shows it; where later stamps
// printed since hold it, those are pushed on as a stamp placed before them
// is; otherwise it takes a new number. The counter then moves on past every
// number shown (StampBroughtBack). The database never goes back: after a
// removal the counter goes back by one at most (ClosedUp), and a stamp that
// comes back after its number went to another stamp (in any window, the
// document list or a run) takes a new one. The later stamps that a stamp
// pushes on get their numbers from the database before they change.
//
// The preset is the current one: it is composed from the stamp
// preferences, as every stamp of the program is. Rectangles are in the
// displayed page's frame; every stamp is kept wholly on its page.

#include "platform/RowSharedImage.h"

#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CustomPic;
class DocumentModel;
class Stampy;
struct NumberRoom;
struct ProgramState;

class DocumentStamping {
public:
    DocumentStamping(ProgramState& state, DocumentModel& doc) : state_(state), doc_(doc) {}

    // Numbers taken for a run: [first, end); the database holds `end`.
    struct Numbers {
        qint64 first = 0;
        qint64 end = 0;
    };
    // What an act did.
    struct Outcome {
        int placed = 0;             // stamps placed
        qint64 counter = 0;         // the preset's counter afterwards
        bool numbersTaken = true;   // false: the database gave no numbers (`why`)
        QString why;                // said to the user already
        std::optional<QRectF> rect; // a single stamp's rectangle as asked for
        std::vector<int> pages;     // the pages that received a stamp, in order
    };

    // Where a single stamp goes: a rectangle given (copied), or one made
    // from its composed picture's size (pixels at the engine's pixels per
    // point), such as a stamp centred on a point.
    struct Where {
        std::optional<QRectF> rect;
        std::function<QRectF(QSize picture)> ofPicture;
    };

    // The numbers one stamp of `preset` takes: 1 when the counter advances
    // after each stamp (the preferences and the preset both ask it), else 0.
    static qint64 Step(const ProgramState& state, const Stampy& preset);

    // Takes `count` numbers of `preset` from the database before anything
    // prints them; nothing (the reason in `why`, nothing said) when it could
    // not. The preset's counter is the first of them.
    std::optional<Numbers> TakeNumbers(Stampy& preset, qint64 count, QString& why);
    // The numbers `stamps` stamps of `preset` print, taken as TakeNumbers
    // takes them; nothing when one of them would pass the bound (a counter
    // that does not advance prints its one number on every stamp).
    std::optional<Numbers> TakeNumbersFor(Stampy& preset, qint64 stamps, QString& why);

    // ---- The placing step alone: nothing taken, recorded or counted ----
    // A stamp of `preset`, composed (or given its picture `ready`) and filled
    // from it, placed nowhere; null, after the message, when page `page` does
    // not exist or the preset could not be composed.
    std::shared_ptr<CustomPic> Composed(const Stampy& preset, int page,
                                        const platform::RowSharedImage& ready = {});
    // Composes a stamp of `preset` and appends it to page `page` where
    // `where` says, in group `group`; the rectangle asked for, or
    // nothing when nothing was placed. Writes the run log's placing lines.
    std::optional<QRectF> Place(const Stampy& preset, int page, const Where& where, qint64 group,
                                const platform::RowSharedImage& ready = {});

    // The later stamps of `preset` that carry its counter, when the stamp
    // just placed on `page` comes before them, are pushed on by one
    // (Marquillo::UpdateStampsInWindowInsert); true when some were.
    bool PushOnLaterStamps(const Stampy& preset, int page);

    // ---- Acts that print numbers ----
    // One stamp of `preset` on page `page`: its number taken now (or the
    // first of `taken`, numbers a run took before), the later stamps of the
    // preset renumbered when it comes before them (`renumberLater`: the
    // stamp-one-page command and the document list's stamping; a stamp
    // placed with the mouse pushes none on), one undo step when `undoable`
    // (a stamp placed with the mouse; the stamp-one-page command records
    // none). With `position`, the stamp
    // remembers it as its default stamping position with offsets `x`, `y`.
    struct Single {
        int page = 0;
        Where where;
        qint64 group = 0;
        bool renumberLater = true;
        bool undoable = true;
        std::optional<Numbers> taken;
        std::optional<QString> position;
        qint64 x = 0, y = 0;
        platform::RowSharedImage ready; // its picture composed beforehand
    };
    Outcome StampPage(Stampy& preset, const Single& single);

    // Stamps of `preset` on `pages` in one batch, composed on worker threads,
    // each sharing with `like` the rows in which it does not differ. Each
    // stamp is its own undo step when `undoable`. With `taken`, the numbers a
    // run took before; the counter then ends at their end, numbers not
    // printed staying unused.
    struct Batch {
        std::vector<int> pages;
        std::function<QRectF(int page)> rectOf;
        qint64 group = 0;
        bool undoable = true;
        platform::RowSharedImage like;
        QString position; // the stamps' default stamping position
        qint64 x = 0, y = 0;
        std::optional<Numbers> taken;
    };
    Outcome StampPages(Stampy& preset, const Batch& batch);

    // The pages after the last stamped one, stamped in one group like the
    // last stamp placed (its rectangle copied where the page's frame allows,
    // else the stamping position `position`). `group` defaults to a group
    // number no stamp of the document carries.
    Outcome StampFollowingPages(Stampy& preset, const QString& position, qint64 x, qint64 y,
                                std::optional<qint64> group = std::nullopt,
                                const std::optional<Numbers>& taken = std::nullopt);

    // A counter that another run stored past the preset's own goes on from
    // there, so that its numbers are never printed again here.
    void FollowStoredCounter(Stampy& preset);
    // After a stamp of `preset` was placed by hand on page `page` at `rect`
    // (the last of its list), printing the preset's counter: the counter
    // advances and is stored at once, and the step is recorded for undo.
    void RecordPlaced(Stampy& preset, int page, const QRectF& rect);
    // The counter advances by the step of one stamp, stored at once.
    void Advance(Stampy& preset);
    // The counter of the preset of `removed` after that stamp was removed
    // and the later ones closed up, freeing the number `freed`
    // (Marquillo::UpdateStampsInWindow): it goes back to it when it was the
    // last number given and the database holds the one after it, and
    // otherwise stays. When it goes back to the removed stamp's own number,
    // the stamp remembers it (CustomPic::NumberGivenBack).
    void ClosedUp(CustomPic& removed, qint64 freed);

    // The end of a run that took `taken` first: the counter goes on at their
    // end, numbers not printed staying unused. False when the stamps went
    // past them (numbers nobody took may have been printed).
    bool EndRun(Stampy& preset, const Numbers& taken);

    // After the stamps of `preset` printed numbers up to `next` - 1 outside
    // these acts (a renumbering): the counter goes on at `next` when the
    // preset counts automatically, and the database keeps it. The counter
    // preference takes it only when the preset is the current one: it is
    // the current preset's, which the next stamp prints.
    void NumbersPrinted(Stampy& preset, qint64 next);

    // ---- The counter where no document is at hand ----
    // The counter the user typed for `preset` (a counter field, the command
    // line's option): it is the user's, stored with the next numbers taken.
    // Without a preset (none is current) the counter preference alone.
    static void SetUsersCounter(ProgramState& state, Stampy* preset, qint64 counter);
    // A run over several documents (the document list's stamping, its index
    // run) takes all its numbers first: as TakeNumbers; with `asPlanned`,
    // numbers another run used are not skipped (nothing is taken, and the
    // counter moves after them). The counter preference follows.
    static std::optional<Numbers> TakeRunNumbers(ProgramState& state, Stampy& preset, qint64 count,
                                                 QString& why, bool asPlanned);
    // Such a run goes on to its next number (a document, or a page stamped
    // page by page) when the preset counts automatically.
    static void AdvanceRun(ProgramState& state, Stampy& preset);
    // Stores a counter past the one stored (the end of a run, a counter the
    // user set that no stamp took yet); false, the reason in `why`, when the
    // database refused.
    static bool StoreCounter(ProgramState& state, Stampy& preset, QString& why);
    // Stores the counter the user set (SetUsersCounter) now, lower than the
    // one stored or not, unless another run moved the stored one meanwhile
    // (the counter then goes on after it); false, the reason in `why`, when
    // the database refused.
    static bool StoreUsersCounter(ProgramState& state, Stampy& preset, QString& why);

    // After an undo or a redo put `stamp` back on page `page`: its number is
    // made one that no other stamp of its preset shows (the later holders
    // pushed on, or else a new number taken), and the counter moves on past
    // every number shown. A number its removal gave back that the counter
    // has passed since may have been printed anywhere in the program, in
    // another window or by the document list: the stamp takes a new one.
    // False, after the message, when the new numbers could not be taken:
    // the stamp must not stay.
    bool StampBroughtBack(int page, const std::shared_ptr<CustomPic>& stamp);

    // Writes the counter and tells it: the one place that does.
    void SetCounter(Stampy& preset, qint64 counter);

    // What the user is told when the counter could not be stored, or the
    // numbers could not be taken (the database's reason for %1).
    static QString kCounterNotStored();
    static QString kNumbersNotTaken();
    // An undo or a redo could not bring a stamp back (the reason for %1).
    static QString kNotBroughtBack();
    // A database's or a bound's reason, to go into one of these messages.
    static QString Reason(QString why);

private:
    static void WriteCounter(ProgramState& state, Stampy& preset, qint64 counter);
    void StoreCounter(Stampy& preset);
    void NumbersRefused(Outcome& outcome, const Stampy& preset, const QString& why);
    bool PushOn(Stampy& preset, const NumberRoom& room, qint64 number);
    // The numbers up to `end` are this program's: the database is made to
    // hold `end` when it holds less, and only if no other run took the
    // numbers between meanwhile. False, the reason in `why`, when not.
    bool HoldThrough(Stampy& preset, qint64 end, QString& why);
    static QString kNumbersTakenElsewhere();

    ProgramState& state_;
    DocumentModel& doc_;
};
