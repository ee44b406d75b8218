#pragma once

// The print system (CUPS), reached through libcups on a connection of our
// own, so that every wait for it has a bound: the default destination with
// its paper, and a PDF handed over as one job.
//
// A job is printed, as far as this program can tell, once the print system
// has taken all of it: its creation was answered with a job, each part of
// the document was written, and the end of the document was answered
// without an error. A queue that holds the job (a stopped printer) has
// still taken it. Anything else is said, with the print system's own reason
// where it gave one; a job created and then not taken whole is cancelled,
// also by a quit of a silent run, which ends the process wherever the print
// stands: the thread that waits for the quit cancels the job first, within
// 4 s at most (2 s for its connection, 2 s for its request).
//
// Every call runs on the calling thread and blocks it at most the server's
// `waitMs` for each answer: the connection, each request, and each part of
// the document handed over, each of which has a wait of its own; a print
// system that stays silent longer at any of them is given up on. A print
// system that asks for a password is never given one, and nobody is asked
// for it (libcups would ask the terminal): the print is not done.

#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <utility>
#include <vector>

namespace platform {

// Where jobs go, and how long the print system may keep us waiting.
struct PrintServer {
    // "host", "host:port" or the path of a local socket; empty: the server
    // libcups is set up for (CUPS_SERVER, client.conf, the local scheduler).
    QString address;
    // The longest wait for one answer, in milliseconds.
    int waitMs = DefaultWaitMs();

    // 30 s, or the whole seconds that MARQUILLO_PRINT_WAIT says, at most a
    // day (kLongestWaitSeconds).
    static int DefaultWaitMs();
    static constexpr int kLongestWaitSeconds = 24 * 60 * 60;
};

enum class PrintOutcome {
    Done,          // the print system answered and took what was asked
    NoPrinter,     // no print server, or it knows no destination to print on
    Refused,       // the print system answered no, or the transfer was cut off
    NoAnswer,      // the print system stayed silent past the wait
    NeedsPassword, // the print system asks for a password
    Unsent,        // the document could not be read here: nothing was sent
};

struct PrintDestination {
    PrintOutcome outcome = PrintOutcome::NoPrinter;
    QString reason; // the print system's words, when not Done
    QString name;   // the queue
    // Its default paper as the print system names it ("iso_a4_210x297mm");
    // empty when it names none.
    QString media;
    QSizeF paper;      // that paper upright, in points; empty when unknown
    QMarginsF margins; // the edges the printer cannot print on, in points
};

// The destination the print system prints on when none is named (the
// user's choice, else the server's default), with its default paper.
PrintDestination DefaultPrintDestination(const PrintServer& server);

struct PrintJobRequest {
    QString queue; // the destination's name (without an instance)
    QString title; // the job's name, and its document's
    QString file;  // the PDF to print
    // The job's options as the print system takes them ("copies", "3").
    std::vector<std::pair<QString, QString>> options;
};

struct PrintJobResult {
    PrintOutcome outcome = PrintOutcome::Refused;
    QString reason; // the print system's words, when not Done
    int jobId = 0;  // the print system's number for the job, once created
};

// Sends `request.file` to `request.queue` as one job.
PrintJobResult SubmitPrintJob(const PrintServer& server, const PrintJobRequest& request);

} // namespace platform
