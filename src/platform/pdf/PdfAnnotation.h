#pragma once

// The annotations of a page, as written in its file, read with qpdf: their
// kind, where they lie, who wrote them, what they say and when they were last
// changed. Read only: annotations are never edited, and a written page keeps
// them as they are.
//
// Annotations are untrusted: their texts are shown as plain text only; a page
// whose annotations cannot be read has none (never a failure of the page);
// at most kPdfAnnotationsMaxPerPage are read per page.
//
// Threads: reading uses the page's file, on the thread that owns its
// document, never while that document is being written.

#include "platform/pdf/PdfGeometry.h"

#include <QDateTime>
#include <QLocale>
#include <QRectF>
#include <QString>

#include <vector>

namespace platform {

class PdfPage;

inline constexpr int kPdfAnnotationsMaxPerPage = 4096;

struct PdfAnnotation {
    QString subtype;     // "Text", "FreeText", "Popup", "Link"… without the "/"
    PdfRect rect;        // /Rect in PDF user space, corners normalised
    QString author;      // /T
    QString contents;    // /Contents, as UTF-8 text
    QString modifiedRaw; // /M exactly as written ("D:20240131094500+01'00'")
    // The pop-up note that shows the annotation's text (/Popup), when it has
    // one: where it lies (user space) and whether the file shows it open.
    bool hasPopup = false;
    PdfRect popupRect;
    bool popupOpen = false;
};

// The annotations of `page`, in the order of its /Annots. Never throws.
std::vector<PdfAnnotation> PdfPageAnnotations(const PdfPage& page);

// A PDF date ("D:YYYYMMDDHHmmSSOHH'mm'", everything after the year optional)
// as a moment carrying its own offset from UTC (Z is UTC; a date without
// offset is taken as local time, as the PDF reference says). Invalid when the
// text is not such a date.
QDateTime PdfDateToDateTime(const QString& text);

// The text shown for a PDF date: the moment in local time, short date and
// long time of `locale`; "?" when the text is not a date.
QString PdfDateDisplayText(const QString& text, const QLocale& locale = QLocale());

// Where a rectangle of the page's user space (an annotation's /Rect) lies on
// the page as displayed: points from the displayed top-left corner of the
// media box, y downwards, the rotation applied (the frame of stamp
// rectangles).
QRectF PdfDisplayedRect(const PdfRect& rect, const PdfRect& mediaBox, int rotation);

} // namespace platform
