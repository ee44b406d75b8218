// Printing a document window. It is never printed from the document it
// shows: a print copy (the pages as they are now, stamps in the content) is
// written to the temporary folder, printed, and deleted once printing is
// done, on both roads:
// - File > Print (PrintTheDoc, PrintMac): the page setup dialog, then the
//   print dialog, then the pages of the range chosen; the orientation starts
//   from the document's first page and the accepted page setup is kept for
//   the next print;
// - the toolbar's Print button (PrintTheDocMac): the print dialog, then every
//   page fitted to the paper, the job named "PDF Print" and the copy's name.
// A page turns on the paper only when its orientation differs from the
// paper's. A printer's sheets go to the print system as one job, printed
// only once it took the whole job; what it said otherwise is shown. The
// dialogs go through PrintHooks, so that tests print to a file or to a
// print server of their own.

#include "common/ProgramState.h"
#include "document/DocumentModel.h"
#include "document/DocumentPrint.h"
#include "docwindow/wMain.h"

#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// The accepted page setup as text: printer, paper, orientation, margins.
QString SettingsText(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QMarginsF m = layout.margins(QPageLayout::Millimeter);
    return QStringList{
        printer.printerName(), QString::number(static_cast<int>(layout.pageSize().id())),
        QString::number(static_cast<int>(layout.orientation())),
        QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom())}
        .join(QLatin1Char('\t'));
}

// Gives `printer` the page setup of SettingsText; text that does not read
// as one changes nothing.
void ApplySettings(QPrinter& printer, const QString& text) {
    const QStringList parts = text.split(QLatin1Char('\t'));
    if (parts.size() != 4)
        return;
    if (!parts[0].isEmpty() && !QPrinterInfo::printerInfo(parts[0]).isNull())
        printer.setPrinterName(parts[0]);
    bool ok = false;
    const int size = parts[1].toInt(&ok);
    if (ok && size >= 0 && size <= QPageSize::LastPageSize)
        printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(size)));
    const QStringList m = parts[3].split(QLatin1Char(','));
    if (m.size() == 4)
        printer.setPageMargins(
            QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble()),
            QPageLayout::Millimeter);
}

bool FirstPageLandscape(const DocumentModel& doc) {
    if (doc.pageCount() == 0)
        return false;
    const platform::PdfRect box = doc.displayBox(0);
    return static_cast<long long>(box.width()) > static_cast<long long>(box.height());
}

} // namespace

wMain::PrintDialogs& wMain::PrintHooks() {
    static PrintDialogs hooks;
    return hooks;
}

std::unique_ptr<DocumentPrintCopy> wMain::SaveFileMacForPrinting() {
    QString message;
    auto copy = DocumentPrintCopy::write(*doc_, app_.TempFolder, &message);
    if (!copy)
        app_.ShowMessage(message.isEmpty() ? tr("Unable to save the file") : message);
    return copy;
}

bool wMain::CheckPagesWandHMac() const {
    return DocumentPagesHaveOneSize(*doc_);
}

void wMain::CCPrint_Action() {
    const std::unique_ptr<DocumentPrintCopy> copy = SaveFileMacForPrinting();
    if (copy)
        PrintTheDocMac(copy->path());
}

bool wMain::_MenuPrint_Action() {
    PrintTheDoc();
    return true;
}

void wMain::PrintTheDoc() {
    const std::unique_ptr<DocumentPrintCopy> copy = SaveFileMacForPrinting();
    if (!copy) {
        host_.HandleGeneralError(-5000);
        return;
    }
    PrintMac(copy->path(), true);
}

bool wMain::PrintMac(const QString& file, bool withDialogs) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(sourceFile_).fileName());
    // Landscape when the first page is wider than high, in whole points;
    // pages of several sizes start in portrait until a setup was accepted.
    const bool landscape = FirstPageLandscape(*doc_);
    printer.setPageOrientation(DocumentPrintStartsLandscape(*doc_) ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    if (withDialogs) {
        if (!app_.PrinterSettings.isEmpty()) {
            ApplySettings(printer, app_.PrinterSettings);
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        }
        const PrintDialogs& hooks = PrintHooks();
        const bool setUp = hooks.PageSetup
                               ? hooks.PageSetup(printer, this)
                               : QPageSetupDialog(&printer, this).exec() == QDialog::Accepted;
        if (!setUp)
            return false;
        app_.PrinterSettings = SettingsText(printer);
        if (!runPrintDialog(printer))
            return false;
    }
    return printPages(file, printer);
}

void wMain::PrintTheDocMac(const QString& file) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("PDF Print") + QFileInfo(file).fileName());
    if (runPrintDialog(printer))
        printPages(file, printer);
}

bool wMain::runPrintDialog(QPrinter& printer) {
    printer.setFromTo(1, doc_->pageCount());
    const PrintDialogs& hooks = PrintHooks();
    if (hooks.Print)
        return hooks.Print(printer, this, doc_->pageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, doc_->pageCount());
    return dialog.exec() == QDialog::Accepted;
}

bool wMain::printPages(const QString& file, QPrinter& printer) {
    DocumentPrintOptions options;
    // The dialog's range (0 for every page); beyond the last page it stops
    // at the last page.
    if (printer.printRange() == QPrinter::PageRange) {
        options.fromPage = printer.fromPage();
        options.toPage = printer.toPage();
    }
    const DocumentPrintResult printed =
        DocumentPrintFileOn(file, printer, options, app_.TempFolder, PrintHooks().Server);
    if (!printed.ok)
        app_.ShowMessage(printed.message);
    return printed.ok && printed.pagesPrinted > 0;
}
