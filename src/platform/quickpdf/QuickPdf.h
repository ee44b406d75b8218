#pragma once

// The page library of the twin page view (CCPdfWin): a module with the
// library's operations and its few module values. Every operation forwards
// to the installed Backend. The program installs none and keeps the empty
// backend, whose every operation gives 0, nothing or "" and changes nothing;
// the document layer has a real backend over the document model
// (document/WinPdfLibrary), which tests install.
//
// Ids: pages, outline entries, destinations and actions are numbered from 1;
// 0 always means "none".
//
// Threads: the module and its backend belong to the interface thread. A
// worker asks the backend for one of its own (OpenForThread) and uses only
// that.

#include <QByteArray>
#include <QString>

#include <memory>

namespace QuickPdf {

// The library behind the module. Every operation has the empty body: 0,
// nothing or "".
class Backend {
public:
    virtual ~Backend();

    // A backend for one worker thread: its own document handles, holding
    // values only, so the worker never reaches the interface thread's
    // document. The empty backend gives another empty backend.
    virtual std::unique_ptr<Backend> OpenForThread() const;

    // Page `page` (from 1) drawn at `dpi` dots per inch, as PNG data; empty
    // when there is no such page or it cannot be drawn. `option` is the
    // caller's render option.
    virtual QByteArray QPDFRenderPageToString(int instance, int page, int option, int dpi);
    // Selects page `page` (from 1) for QPdfMovePage and QPdfPageRotation;
    // 1 when the page exists, else 0 (and no page is selected).
    virtual int QPDFSelectPage(int instance, int page);
    // Moves the selected page to `position` (from 1); 1 when done, else 0.
    virtual int QPdfMovePage(int position);
    // The selected page's rotation: 0, 90, 180 or 270.
    virtual int QPdfPageRotation();

    // The outline: entries by id, 0 for none.
    virtual int QPdfOutlineGetFirst();
    virtual int QPdfOutlineGetFirstChild(int entry);
    virtual int QPdfOutlineGetNext(int entry);
    virtual int QPdfOutlineGetPrev(int entry);
    virtual QString QPdfOutlineTitle(int entry);
    // The entry's destination, 0 when it has none.
    virtual int QPdfOutlineDest(int entry);
    // The page (from 1) a destination leads to, 0 for none.
    virtual int QPdfGetDestPage(int destination);
    virtual int QpdfOutLineGetActionId(int entry);
    virtual QString GetActionId(int action);
    virtual int QpdfGetActionDest(int action);

    // The library's text for an error code (-9000, -9001); "" for others.
    virtual QString QPdfStringError_(int code);
};

// The backend the program keeps: every operation is empty.
class EmptyBackend final : public Backend {};

// --- Module values, 0 or empty at start.
// Handle of the library instance, passed first to the render and select
// operations; nothing assigns it.
extern int InstanceID;
// How the page canvas places its picture: 0 (the page view's own rule), 1
// (centred on the scroll position), anything else draws no page.
extern int View;
// Last error text of the library.
extern QString QPDFErrCode;

// "Unable to open the document", localized.
QString kQPDFOpenError();

// Installs `backend` (null: the empty backend) and gives back the one it
// replaces.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);
Backend& CurrentBackend();

// --- The operations, forwarded to the installed backend.
QByteArray QPDFRenderPageToString(int instance, int page, int option, int dpi);
int QPDFSelectPage(int instance, int page);
int QPdfMovePage(int position);
int QPdfPageRotation();
int QPdfOutlineGetFirst();
int QPdfOutlineGetFirstChild(int entry);
int QPdfOutlineGetNext(int entry);
int QPdfOutlineGetPrev(int entry);
QString QPdfOutlineTitle(int entry);
int QPdfOutlineDest(int entry);
int QPdfGetDestPage(int destination);
int QpdfOutLineGetActionId(int entry);
QString GetActionId(int action);
int QpdfGetActionDest(int action);
QString QPdfStringError_(int code);

} // namespace QuickPdf
