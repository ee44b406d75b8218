/*
 * Routes free-function calls for page rendering, page selection, outline reading and error texts
 * to one replaceable Backend object. The base class bodies return 0 or an empty value, so a real
 * backend overrides just what it supports, and EmptyBackend inherits the rest as it is. Each
 * forwarding function looks up the installed object at the moment of the call, so a swap through
 * SetBackend takes effect from the next call on.
 */
#include "platform/quickpdf/QuickPdf.h"

#include <QCoreApplication>

namespace QuickPdf {

int InstanceID = 0;
int View = 0;
QString QPDFErrCode;

namespace {

// Built on the first call, so code that runs during static initialization can already use it. The
// pointer is never null: it starts with an EmptyBackend, and SetBackend replaces null before it
// swaps. CurrentBackend relies on this when it dereferences without a check.
std::unique_ptr<Backend>& installed() {
    static std::unique_ptr<Backend> backend = std::make_unique<EmptyBackend>();
    return backend;
}

} // namespace

Backend::~Backend() = default;

std::unique_ptr<Backend> Backend::OpenForThread() const {
    return std::make_unique<EmptyBackend>();
}

QByteArray Backend::QPDFRenderPageToString(int, int, int, int) {
    return {};
}
int Backend::QPDFSelectPage(int, int) {
    return 0;
}
int Backend::QPdfMovePage(int) {
    return 0;
}
int Backend::QPdfPageRotation() {
    return 0;
}
int Backend::QPdfOutlineGetFirst() {
    return 0;
}
int Backend::QPdfOutlineGetFirstChild(int) {
    return 0;
}
int Backend::QPdfOutlineGetNext(int) {
    return 0;
}
int Backend::QPdfOutlineGetPrev(int) {
    return 0;
}
QString Backend::QPdfOutlineTitle(int) {
    return {};
}
int Backend::QPdfOutlineDest(int) {
    return 0;
}
int Backend::QPdfGetDestPage(int) {
    return 0;
}
int Backend::QpdfOutLineGetActionId(int) {
    return 0;
}
QString Backend::GetActionId(int) {
    return {};
}
int Backend::QpdfGetActionDest(int) {
    return 0;
}
QString Backend::QPdfStringError_(int) {
    return {};
}

QString kQPDFOpenError() {
    // The lookup key is the owner and the constant's name; no translation
    // gives the English default.
    static const char* const kName = "kQPDFOpenError";
    // translate() gives back the key itself when it finds no translation, which is how the next
    // line knows to use the English text.
    const QString text = QCoreApplication::translate("QuickPdf", kName);
    return text == QLatin1String(kName) ? QStringLiteral("Unable to open the document") : text;
}

std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend) {
    if (!backend)
        backend = std::make_unique<EmptyBackend>();
    // After the swap the parameter holds the former backend, and returning it passes ownership to
    // the caller. A reference taken earlier from CurrentBackend stays valid only while the caller
    // keeps that object.
    installed().swap(backend);
    return backend;
}

Backend& CurrentBackend() {
    return *installed();
}

QByteArray QPDFRenderPageToString(int instance, int page, int option, int dpi) {
    return CurrentBackend().QPDFRenderPageToString(instance, page, option, dpi);
}
int QPDFSelectPage(int instance, int page) {
    return CurrentBackend().QPDFSelectPage(instance, page);
}
int QPdfMovePage(int position) {
    return CurrentBackend().QPdfMovePage(position);
}
int QPdfPageRotation() {
    return CurrentBackend().QPdfPageRotation();
}
int QPdfOutlineGetFirst() {
    return CurrentBackend().QPdfOutlineGetFirst();
}
int QPdfOutlineGetFirstChild(int entry) {
    return CurrentBackend().QPdfOutlineGetFirstChild(entry);
}
int QPdfOutlineGetNext(int entry) {
    return CurrentBackend().QPdfOutlineGetNext(entry);
}
int QPdfOutlineGetPrev(int entry) {
    return CurrentBackend().QPdfOutlineGetPrev(entry);
}
QString QPdfOutlineTitle(int entry) {
    return CurrentBackend().QPdfOutlineTitle(entry);
}
int QPdfOutlineDest(int entry) {
    return CurrentBackend().QPdfOutlineDest(entry);
}
int QPdfGetDestPage(int destination) {
    return CurrentBackend().QPdfGetDestPage(destination);
}
int QpdfOutLineGetActionId(int entry) {
    return CurrentBackend().QpdfOutLineGetActionId(entry);
}
QString GetActionId(int action) {
    return CurrentBackend().GetActionId(action);
}
int QpdfGetActionDest(int action) {
    return CurrentBackend().QpdfGetActionDest(action);
}
QString QPdfStringError_(int code) {
    return CurrentBackend().QPdfStringError_(code);
}

} // namespace QuickPdf
