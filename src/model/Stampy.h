#pragma once

// A stamp preset: everything the user sets up once and then stamps with many
// times. Besides its values the preset moves itself between its other forms:
// the stamp preferences (Stampy.cpp), a row of table Stamps
// (storage/Stampy_Table.cpp) and an export record (Stampy_Export.cpp, stored
// by storage/Stampy_Import.cpp). Its fields and their place in each form are
// declared once, in StampyFields.h.
//
// A new preset has every value at its type's zero; ID 0 means that it has no
// row in the database yet.

#include "model/StampyFields.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform {
class RowSet;
}
class CustomPic;
struct Prefs;
struct ProgramState;

class Stampy {
public:
#define MQ_DECLARE_STAMPY_FIELD(member, type, column, role, position, form, pref) type member{};
    MQ_STAMPY_FIELDS(MQ_DECLARE_STAMPY_FIELD)
#undef MQ_DECLARE_STAMPY_FIELD

    // ---- The stamp preferences (30 values) ----
    void CopyToAppPref(Prefs& prefs) const;
    // Takes the stamp preferences, and the name "Default".
    void LoadFromAppPref(const Prefs& prefs);

    // ---- Table Stamps of state.ZRDB; results are the status codes of
    // StampyModule.h, and a failure's message goes to state's sink ----
    qint64 SaveToStampTable(ProgramState& state, bool skipNewPicture);
    qint64 AddNewStampyToStampTable(ProgramState& state);
    void LoadOneStampFromTable(const platform::RowSet& rows);
    qint64 SearchFromStampTable(ProgramState& state, qint64 id);

    // ---- Exhibit numbers: the counter shared with other runs ----
    // The counter that this program last read from or wrote to the preset's
    // row. A stored counter that differs from it was moved by another run
    // (a command-line run beside the interface, another batch).
    qint64 StoredCounter = 0;
    // Takes `count` consecutive numbers before anything is stamped with
    // them, in one write transaction on the preset's row: they start at the
    // preset's own counter, or after the stored counter when another run
    // has moved it past that one; the row keeps the counter that follows
    // them. The first number, or nothing (the counter unchanged, the reason
    // in `why`) when the database could not give them. With `asPlanned`,
    // numbers that another run has used are not skipped: nothing is taken,
    // and the preset's counter moves after that run's numbers. Numbers past
    // CounterRange::kHighest are never taken (the reason says so).
    std::optional<qint64> TakeNumbers(ProgramState& state, qint64 count, QString& why,
                                      bool asPlanned = false);
    // Before the interface stamps: a counter that another run stored past
    // this preset's own continues there, so that the interface never prints
    // the numbers that run printed. A counter set by the user stays as it is.
    void FollowStoredCounter(ProgramState& state);

    // The text size a preset gets when it has none that prints: a size of 0
    // or less draws the text about one point high, invisible on the page.
    static constexpr qint64 kFallbackTextSize = 11;
    void RepairTextSize() {
        if (TextSize <= 0)
            TextSize = kFallbackTextSize;
    }

    // The longest text a preset holds: more than any stamp can show. The
    // largest stamp the size menu offers is a whole Legal US page, 612 × 1008
    // points. Stamps are drawn at 4 pixels a point, and text at 1 point is
    // still drawn, but its small letters are then a few pixels of grey: from
    // about 4 points, where they are a millimetre high, on, a stamp shows
    // characters one can read. At 4 points lines stand 4.7 points apart and
    // characters take about 2.1 points: 214 lines of 290, some 62,000
    // characters on the largest stamp (the narrowest letters alone, 1.1
    // points, would fit twice as many). A longer text is refused where it
    // comes in (the import, the editor's text field), and stamping draws no
    // more of a text already stored.
    static constexpr qsizetype kMaxTextLength = 100'000;

    // ---- Small operations used while stamping ----
    void StampyError() const {}
    QString StampyPicName() const;
    // Advances the preset's counter and the counter preference together.
    void IncrementCounter(Prefs& prefs);
    // The date and the time of `d` (the moment stamps print) in the preset's
    // settings.
    QString GetFormattedDate(const QDateTime& d) const;
    QString GetFormattedTime(const QDateTime& d) const;
    // Gives a new stamp what it keeps of the preset: the preset's ID, its
    // text, the counter's prefix and suffix, and the date and time of `d`.
    void WriteInto(CustomPic& stamp, const QDateTime& d) const;

    // ---- Export record ----
    // The preset's export record (41 fields, each followed by "%%%"). Empty
    // when the record cannot be written faithfully: a plain-text field holding
    // "%" would shift every later field for the reader.
    QString ExportOneStampy() const;
    // Fills this new preset from the fields of an export record and stores it
    // (row, picture, picture file, the custom size it brings). The whole record is
    // checked first: a record that is short, shifted or malformed is refused
    // (false) and nothing is stored.
    // `adjust`, when given, changes the values read before anything is stored
    // (the shipped presets get their tags in the interface language).
    bool ImportStampyFromString(ProgramState& state, const QStringList& fields,
                                const std::function<void(Stampy&)>& adjust = {});

private:
    qint64 InsertRow(ProgramState& state);
    qint64 UpdateRow(ProgramState& state);
};
