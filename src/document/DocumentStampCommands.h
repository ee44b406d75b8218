#pragma once

// The stamp commands of a document window that work on the whole document:
// clearing the selected stamps and renumbering the stamps of one preset over
// a range of pages. Both edit the document model only (its stamps, its undo
// list, its modified flag); the window shows the progress and refreshes.

#include <QString>

#include <functional>
#include <utility>

class DocumentModel;
class Stampy;
struct ProgramState;

// Removes every selected stamp of every page, each page's list walked from
// its last stamp down, recording one undo removal per stamp, so that undoing
// them newest first gives every list back in its order. `pageDone` is told
// of each page examined (0-based) once its stamps are done; `removed` of each
// stamp taken out (its page and the index it had). The number of stamps
// removed; the document is marked modified when it is not 0.
int ClearSelectedStamps(DocumentModel& model, const std::function<void(int page)>& pageDone = {},
                        const std::function<void(int page, int index)>& removed = {});

// Moves every selected stamp of every page by (dx, dy) points in the
// displayed page's frame, so that an arrow moves a stamp its own way on the
// screen whatever the page's rotation; each stays wholly on its page. Pages
// in order, each page's stamps from its last down, one undo record per stamp
// that moved (its rectangle before, the move made). The number of stamps
// moved; the document is marked modified when it is not 0.
int MoveSelectedStamps(DocumentModel& model, double dx, double dy);

// A renumbering asked for: the stamps of `presetId` on pages `fromPage` to
// `toPage` (numbers from 1, both included) get fresh numbers from `counter`.
struct RenumberRequest {
    qint64 presetId = 0;
    qint64 fromPage = 1;
    qint64 toPage = 1;
    qint64 counter = 0;
};

struct RenumberResult {
    int recreated = 0;      // stamps made afresh
    qint64 nextCounter = 0; // one past the last number given (the start when none)
    int firstIndex = 0;     // the range, clipped: first and last page index
    int lastIndex = -1;
    QString refused; // why nothing was renumbered (RenumberRefused)
};

// The range of `request` clipped to the document's pages (indexes); empty
// (last < first) when nothing of it lies in the document.
std::pair<int, int> RenumberRange(const DocumentModel& model, const RenumberRequest& request);

// Why the renumbering of `request` is refused, or an empty text: the stamps
// of the preset on its pages, numbered one after the other from its
// counter, would print a number past the counter's bound. Such a
// renumbering changes no stamp at all, not even those whose numbers fit.
QString RenumberRefused(const DocumentModel& model, const RenumberRequest& request);

// Gives the stamps of `preset` (matched by its ID) on the pages of the
// request fresh numbers: page by page, each page's matching stamps in list
// order, each is taken out and a new stamp composed from `preset` as it is
// now (its text, look, date and time of `state`) with the running number
// takes its place and size, appended at the end of the page's list, alone
// (group 0), its default position the one the preferences name. The preset's
// Counter follows the running number as it goes, and ends one past the last
// number given when the preset counts automatically (the last number given
// otherwise). Stamps made afresh are new objects: undo records of the old
// ones no longer find them and are skipped. `stepped` is told of each stamp
// made (its page index). The document is marked modified when a stamp was
// made. Nothing is recorded for undo. A renumbering that RenumberRefused
// refuses changes nothing: `refused` says why.
RenumberResult RenumberStamps(const ProgramState& state, DocumentModel& model, Stampy& preset,
                              const RenumberRequest& request,
                              const std::function<void(int page)>& stepped = {});
