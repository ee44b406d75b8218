#pragma once

// What poppler shows of a file's pages (their number, sizes and words), read
// by a program of its own, marquillo-pagereader, so that poppler crashing or
// looping on a damaged file ends that program and not the run. The program
// is fed the file (and its password) on its standard input, never on its
// command line; it answers the pages' sizes and their words, in lines and
// counted blocks that are read here defensively. It is given a
// deadline, killed when it passes and always waited for: nothing of it
// outlives the reading.

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// One page as poppler shows it.
struct PdfShownPage {
    bool shown = false; // poppler reads it
    QSizeF size;        // crop box, its rotation applied
    QStringList words;  // of its text, sorted; empty when not asked for
};
using PdfShownPageList = std::vector<PdfShownPage>;

// What a reading gave.
enum class PdfShownOutcome {
    Shown,     // poppler read the file: the pages are those it shows
    NotOpened, // poppler cannot open the file (or not with the password)
    Failed,    // the reader crashed, hung past its deadline or answered nonsense
};

struct PdfShownPages {
    PdfShownOutcome outcome = PdfShownOutcome::Failed;
    PdfShownPageList pages;
};

using PdfDeadline = std::chrono::steady_clock::time_point;

// One run of the reader on one file: the sizes of its pages `from` (from 0)
// up to `to`, then, if asked, their words (several readers may share a
// file's pages between them). Destroying it kills the reader if it still
// runs, and waits for it.
class PdfPageReader {
public:
    // Starts the reader on `bytes`, opened with `password`; with `words`,
    // the words are asked for at once, and the reader answers the sizes and
    // the words together once it has found them all (so that an answer
    // left unread meanwhile never holds it up).
    PdfPageReader(const QByteArray& bytes, const QByteArray& password, size_t from, size_t to,
                  bool words, PdfDeadline deadline);
    ~PdfPageReader();
    PdfPageReader(const PdfPageReader&) = delete;
    PdfPageReader& operator=(const PdfPageReader&) = delete;

    // The pages with their sizes (the first is page `from`); called first,
    // once.
    PdfShownPages sizes();
    // Asks for the words now, so that the reader finds them while the run
    // does other work; after sizes().
    void askWords();
    // The same pages with their words; after sizes(), once. The reader
    // ends after it.
    PdfShownPages words();

private:
    class Session;
    std::unique_ptr<Session> session_;
};

// The reader program's own work: reads the request on standard input,
// answers on standard output; its exit status.
int PdfServeShownPages();

// Tests only: a program (with its arguments) run in place of the reader,
// and the time it is given, or nothing for the reader beside the
// executable and its usual time.
struct PdfPageReaderStandIn {
    QString program;
    QStringList arguments;
    std::chrono::milliseconds deadline{0};
};
void PdfSetPageReaderStandInForTests(std::optional<PdfPageReaderStandIn> standIn);
// The deadline a stand-in set, if any.
std::optional<std::chrono::milliseconds> PdfPageReaderDeadlineForTests();

} // namespace platform
