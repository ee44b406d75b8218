#pragma once

// How a step of the undo list moved a preset's counter: the counter before
// and after the step, and the later stamps of the preset that the step
// renumbered. Undoing or redoing the step puts the counter and those numbers
// back as they were on that side of it, so that the next stamp never prints
// a number that a placed stamp of the preset shows.

#include <QtGlobal>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CustomPic;
class DocumentModel;
class Stampy;
struct ProgramState;

struct CounterMove {
    qint64 presetId = 0;
    qint64 before = 0; // the preset's counter before the step
    qint64 after = 0;  // and after it
    struct Renumbered {
        std::shared_ptr<CustomPic> stamp;
        qint64 before = 0;
        qint64 after = 0;
    };
    std::vector<Renumbered> renumbered;
};

// The counter of a preset and the numbers of its placed stamps at one moment,
// to tell afterwards what a step changed.
class CounterSnapshot {
public:
    // Nothing is taken (and Move() gives nothing) when no preset has the id.
    CounterSnapshot(const DocumentModel& model, qint64 presetId);
    // What changed since the snapshot; the counter's move is recorded even
    // when it did not move, so that undoing the step restores it.
    std::optional<CounterMove> Move(const DocumentModel& model) const;

private:
    qint64 presetId_ = 0;
    std::optional<qint64> counter_;
    std::map<const CustomPic*, qint64> numbers_;
};

// Puts the renumbered stamps as they were before the step (`undoing`) or
// after it, and gives the preset whose counter goes back to the step's
// `before` (or on to its `after`): the stamping operation writes it
// (DocumentStamping::ApplyMove). Null, with nothing changed, when the preset
// is gone. A stamp no longer in the document is left alone.
Stampy* ApplyCounterMove(const ProgramState& state, DocumentModel& model, const CounterMove& move,
                         bool undoing);
