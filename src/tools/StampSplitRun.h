#pragma once

// The splitting run of the stamp-and-split window, without the window: the
// document of a document window cut into one PDF per piece, its documents
// list and one combined PDF whose outline has one entry per piece.
//
// Everything is written from the stamped document in memory (the document's
// pages with their placed stamps drawn in): the document window is never
// saved, so its title, its file and its modified mark stay as they were. The
// page numbers of a run are placed stamps of the document window and stay
// there after it, as the user sees them.
//
// Before the document is cut, the resources its pages do not use are taken
// off them once, so that no piece carries a picture or a font of a page
// outside it. Pieces and the combined document keep their links (a link to a
// page outside the file leads nowhere) and form fields.
//
// Every page index is kept within the document; a piece whose first page
// comes after its last gives no file (a file without pages is never
// written). Each output is written on its own, whole or not at all: one that
// fails is told ("Unable to save the file") and the run goes on with the
// others. Every name comes from outside text and goes through SafeFileName,
// every file lies directly in the chosen folder, and within one run no
// output replaces another (" (2)"). The document split and the documents
// open in windows are never written over: an output of one of their names
// takes the next free one (" (2)") as well. An output replaces only a file
// that was in the folder when the run began (BeginRun); the window asks
// before that (ReplacedFiles).

#include "document/DocumentsList.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class DocumentModel;
struct Prefs;
struct ProgramState;

namespace StampSplitRun {

// One row of the pieces list, as the window shows it.
struct Row {
    QString number; // N°, as shown (a counter's prefix included)
    QString from;   // From page, from 1
    QString to;     // To page
    QString title;
};

// What the window hands to a run, read from its controls when Save is
// pressed (before any dialog): a run reads nothing else of the window.
struct Choices {
    std::vector<Row> rows;
    bool numberPages = false;      // CBNumberPages
    bool generateAllFiles = false; // CBGenerateAllFiles
    bool generateDoc = false;      // CBGenerateDoc
    bool useStampCounter = false;  // CBUseStampCounter
    DocumentsList::Forms lists;    // CBTxt, CBBCP, CBRTF
    DocumentsList::Header header;  // TFAffaire … TFDestinataire
    QString firstNumber;           // TFDocNumber as typed
    QString docName;               // TFDocName as typed
    // The combined document's name when TFDocName is empty: the numbered
    // copy's name of the document's file (NumberedName), made once per run.
    QString numberedName;
};

struct Result {
    QStringList written; // every file the run wrote, in order
    QStringList titles;  // per row, the title as the run cleaned it
    bool pageNumbersAdded = false;
    int failures = 0; // outputs that could not be written
};

// A title without the characters a file name must not hold.
QString CleanTitle(const QString& title);
// The file of a piece: "Document No 5 - Intro.pdf".
QString PieceFileName(const Prefs& prefs, const Row& row);
// The numbered copy's name of the document's file `sourceFile`: its name,
// the date and time, the ticks and "Numbered".
QString NumberedName(const QString& sourceFile);
// The combined document's file: TFDocName with ".pdf" (never twice), or the
// numbered name when TFDocName is empty.
QString CombinedFileName(const Choices& choices);
// The text documents list's file: "Document note - <TFDocName>.txt".
QString TextListFileName(const Choices& choices);

// The names of the files the run will write, in the order the external
// link offers them: the pieces, the styled documents list, the text one,
// the combined document. Two equal names are told apart as the run will
// write them (" (2)").
QStringList OutputNames(const ProgramState& state, const Choices& choices);

// What a run into `folder` starts from: the files the folder holds now
// (what the run's outputs may replace) and the files it never writes over,
// `kept` (the document split and the documents open in windows), known by
// their files and by their names.
RunTargets BeginRun(const QString& folder, const QStringList& kept);

// The files of `folder` that a run begun as `begun` would replace, in the
// order it writes them: its outputs named as the run names them.
QStringList ReplacedFiles(ProgramState& state, const Choices& choices, const QString& folder,
                          const RunTargets& begun);

// The run, into `folder` (an existing folder), begun as `targets`
// (BeginRun). `step` is told after each piece. The documents list's
// templates are read from `dataFolder`.
Result SplitDoc(ProgramState& state, DocumentModel& doc, const Choices& choices,
                const QString& folder, const QString& dataFolder, RunTargets targets,
                const std::function<void()>& step = {});
// The same, begun as the call is made, the files of `doc` kept.
Result SplitDoc(ProgramState& state, DocumentModel& doc, const Choices& choices,
                const QString& folder, const QString& dataFolder,
                const std::function<void()>& step = {});

// The documents list of a split: one line per piece, labelled by the N° as
// shown (stamp counter) or by the first number (at least 1) plus the row's
// index, followed by the title of `names` (each the cleaned title with
// ".pdf"); written in the forms `choices` asks for. The paths written.
QStringList SaveBordereauFile(ProgramState& state, const Choices& choices, const QString& folder,
                              const QStringList& names, const QString& dataFolder,
                              RunTargets& targets);

} // namespace StampSplitRun
