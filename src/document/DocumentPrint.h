#pragma once

// Printing a document: the pages as they are now (order, rotation, stamps
// placed, saved or not) are written to a print copy, a temporary PDF with the
// stamps in the page content, and the copy's pages are drawn onto a paged
// paint device (a printer, or a PDF writer in tests), one sheet per page,
// fitted and centred. A page turns a quarter turn only when its orientation
// differs from the paper's.
//
// The print copy is unencrypted even when the document is not: it is
// deleted as soon as printing is done, whichever road printed it.
//
// The document is only read: its pages, stamps, title and modified flag are
// the same after printing. Everything runs on the calling thread (pages are
// rendered and waited for: see PdfPage::render).

#include <QDateTime>
#include <QSizeF>
#include <QString>

#include <memory>

class DocumentModel;
class QPagedPaintDevice;
class QPrinterInfo;

struct DocumentPrintOptions {
    int fromPage = 1; // first page printed, from 1
    int toPage = 0;   // last page printed; 0 (or beyond the last page): the last page
    int maxDpi = 300; // pages are rendered at the device's resolution, at most this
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

// The stamped copy of a document written for printing. The file goes away
// with this object.
class DocumentPrintCopy {
public:
    // Writes the copy into `folder` under a new unique name; null (and
    // `message` set) when it cannot be written.
    static std::unique_ptr<DocumentPrintCopy> write(const DocumentModel& model,
                                                    const QString& folder, QString* message);
    ~DocumentPrintCopy();
    DocumentPrintCopy(const DocumentPrintCopy&) = delete;
    DocumentPrintCopy& operator=(const DocumentPrintCopy&) = delete;

    QString path() const { return path_; }

private:
    explicit DocumentPrintCopy(QString path) : path_(std::move(path)) {}
    QString path_;
};

// Draws the pages of the PDF at `path` onto `device` (begun and ended here).
DocumentPrintResult DocumentPrintFile(const QString& path, QPagedPaintDevice& device,
                                      const DocumentPrintOptions& options = {});

// Print copy into `tempFolder`, printed onto `device`, then deleted.
DocumentPrintResult DocumentPrint(const DocumentModel& model, QPagedPaintDevice& device,
                                  const QString& tempFolder,
                                  const DocumentPrintOptions& options = {});

// Prints on `printer` (the default printer: a command-line run shows no
// dialog) with its own settings; a clear message when there is no printer.
DocumentPrintResult DocumentPrintOnPrinter(const DocumentModel& model, const QPrinterInfo& printer,
                                           const QString& tempFolder);
