#pragma once

// Page extraction without its window: page ranges of one PDF file written as
// separate new PDF files into one folder, one per row.
//
// The source file is opened once for the whole run, with the password its
// document window was opened with; a source that cannot be opened (a wrong
// password, a damaged or missing file) or that has no pages writes nothing
// and says "Unable to open the document". The pages are taken from the file
// as stored: what is open in a window and not saved is not in the output.
//
// Each row is one assembly of its pages (platform/pdf/PdfAssembly): the
// pages themselves, never redrawn, with the links among them and the form
// fields of their widgets; no outline, labels or encryption of the source.
// Names come from the user: they go through SafeFileName (nothing outside
// the folder, never through a link), and within one run a name given twice
// gets " (2)" instead of replacing the earlier row's file, and so does a name
// that would land on the source itself or on a document open in a window, or
// on their names once another file has been renamed over them; another file
// that was there before the run is replaced. Each file is written whole or
// not at all: a failure says "Unable to save the file", leaves an older file
// as it was, and the run goes on with the next row.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct ProgramState;

namespace PageExtraction {

// At most this many rows (documents) in the list: what its number field
// takes (six digits).
constexpr int kMaxRows = 999999;

// One row of the extraction list, as typed.
struct Row {
    QString name; // without extension, or ending in ".pdf"
    QString from; // first page, counted from 1
    QString to;   // last page
};

struct Result {
    bool opened = false; // the source could be read
    QStringList written; // the files written, in row order
    int failures = 0;    // rows whose file could not be written
};

// The file name of a row: its name with ".pdf" unless it ends so already (in
// any case), made fit for a file name; `number` (from 1) names a row whose
// name holds nothing usable.
QString OutputName(const QString& name, int number);

// The 0-based page indexes [first, last] of a row in a document of
// `pageCount` pages: each beyond the last page becomes the last page, so that
// a range running past the end stops there and one starting past it gives
// the last page alone.
std::pair<int, int> PageRange(const QString& from, const QString& to, int pageCount);

// Writes one PDF per row of `source` into `folder`, every row given; `step`
// is called after each row, written or not. Neither `source` nor any file of
// `openDocuments` is ever written over, nor whatever takes one of their
// names while the run goes.
Result Run(ProgramState& state, const QString& source, const QString& password,
           const std::vector<Row>& rows, const QString& folder,
           const std::function<void()>& step = {}, const QStringList& openDocuments = {});

// "Unable to open the document".
QString OpenErrorText();

// Says that the pages of a document of `pageCount` pages past kMaxRows get
// no row of their own.
QString PagesLeftOutText(int pageCount);

} // namespace PageExtraction
