#pragma once

// Printing a document: the pages as they are now (order, rotation, stamps
// placed, saved or not) are written to a print copy, a temporary PDF with the
// stamps in the page content, and the copy's pages are drawn onto a paged
// paint device, one sheet per page, fitted and centred. A page turns a
// quarter turn only when its orientation differs from the paper's.
//
// A print on a printer draws the sheets into a spool file of our own (a
// PDF, in the same temporary folder) and hands it to the print system as
// one job (platform/print/PrintJob), with what the print dialog set as the
// job's options; it is done only once the print system has taken the whole
// job, and otherwise says why not (no printer, the print system's refusal
// in its own words, or its silence). A print to a file draws onto that
// file.
//
// The print copy and the spool are unencrypted even when the document is
// not: each is readable by its owner alone, deleted as soon as printing is
// done, whichever road printed it, and told to the quit signals as soon as
// it has its name, so that a quit at any step takes it with the process
// (platform/TemporaryFileRemoval).
//
// The document is only read: its pages, stamps, title and modified flag are
// the same after printing. Everything runs on the calling thread (pages are
// rendered and waited for: see PdfPage::render).

#include "platform/TemporaryFileRemoval.h"
#include "platform/print/PrintJob.h"

#include <QDateTime>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class DocumentModel;
class QPagedPaintDevice;
class QPrinter;

struct DocumentPrintOptions {
    int fromPage = 1;       // first page printed, from 1
    int toPage = 0;         // last page printed; 0 (or beyond the last page): the last page
    int maxDpi = 300;       // pages are rendered at the device's resolution, at most this
    bool grayscale = false; // sheets in shades of grey (a printer set to print without colour)
};

struct DocumentPrintResult {
    bool ok = false;
    int pagesPrinted = 0;
    QString message; // for the user, when !ok
};

// True when a page of `page` size is turned on paper of `paper` size: one is
// wider than high and the other is not.
bool DocumentPrintTurnsPage(QSizeF page, QSizeF paper);

// True when every page has the media-box width and height of the first one,
// compared exactly; rotations do not count.
bool DocumentPagesHaveOneSize(const DocumentModel& model);
// Whether page setup starts in landscape: the first page wider than high in
// whole points, and every page of one size.
bool DocumentPrintStartsLandscape(const DocumentModel& model);

// The name of a print copy of `sourcePath`: its name without extension, "-",
// the date and time as "YYYY-MM-DD HHMMSS", "-", `ticks`, "." and its
// extension ("Report.final-2026-01-31 142501-8812.pdf").
QString DocumentPrintCopyName(const QString& sourcePath, const QDateTime& now, qint64 ticks);

// The stamped copy of a document written for printing, readable by its
// owner alone. The file goes away with this object, or with the process on
// a quit signal.
class DocumentPrintCopy {
public:
    // Writes the copy into `folder` under a new unique name; null (and
    // `message` set) when it cannot be written.
    static std::unique_ptr<DocumentPrintCopy> write(const DocumentModel& model,
                                                    const QString& folder, QString* message);
    DocumentPrintCopy(const DocumentPrintCopy&) = delete;
    DocumentPrintCopy& operator=(const DocumentPrintCopy&) = delete;

    QString path() const { return path_; }

private:
    explicit DocumentPrintCopy(QString path) : path_(std::move(path)), removal_(path_) {}
    QString path_;
    platform::TemporaryFileRemoval removal_;
};

// Draws the pages of the PDF at `path` onto `device` (begun and ended here).
DocumentPrintResult DocumentPrintFile(const QString& path, QPagedPaintDevice& device,
                                      const DocumentPrintOptions& options = {});

// Print copy into `tempFolder`, printed onto `device`, then deleted.
DocumentPrintResult DocumentPrint(const DocumentModel& model, QPagedPaintDevice& device,
                                  const QString& tempFolder,
                                  const DocumentPrintOptions& options = {});

// A print on the print system: where it goes and what the print dialog set.
struct DocumentPrintJob {
    // The queue; empty: the print system's default destination, on its
    // default paper and margins.
    QString queue;
    QString title; // the job's name
    // The sheets' paper, orientation and margins (of a named queue; the
    // default destination's sheets keep only the orientation).
    QPageLayout layout{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()};
    int resolution = 1200; // of the sheets, in dots per inch
    bool grayscale = false;
    // The job's options as the print system takes them ("copies", "2").
    std::vector<std::pair<QString, QString>> options;
};

// The job `printer` asks for as the print dialog left it: its queue (none
// when it is no printer of the print system), title, layout, resolution
// and colour, and as options what Qt's own CUPS printing handed CUPS: the
// paper ("media"), "copies" and "Collate" when more than one copy,
// "sides", "landscape", and the dialog's own print-system options.
DocumentPrintJob DocumentPrintJobFor(const QPrinter& printer);

// The message for a print the print system did not take.
QString DocumentPrintSystemMessage(platform::PrintOutcome outcome, const QString& reason);

// Draws the pages of the PDF at `path` into a spool file in `spoolFolder`
// and hands it to the print system as one job on `server`; the spool is
// removed afterwards. ok only once the print system took the whole job (a
// range that holds no page sends nothing and is ok).
DocumentPrintResult DocumentPrintFileOnQueue(const QString& path, const DocumentPrintJob& job,
                                             const DocumentPrintOptions& options,
                                             const QString& spoolFolder,
                                             const platform::PrintServer& server);

// Prints the PDF at `path` as the print dialog left `printer`: onto its
// file when it prints to one, else as a job of the print system (the
// default destination when it names no printer).
DocumentPrintResult DocumentPrintFileOn(const QString& path, QPrinter& printer,
                                        const DocumentPrintOptions& options,
                                        const QString& spoolFolder,
                                        const platform::PrintServer& server);

// Prints on the print system's default destination with its own paper (a
// command-line run shows no dialog); a clear message when there is no
// printer, when the print system refuses the job and when it does not
// answer.
DocumentPrintResult DocumentPrintOnPrinter(const DocumentModel& model, const QString& tempFolder,
                                           const platform::PrintServer& server = {});
