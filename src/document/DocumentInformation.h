#pragma once

// What the document-information window shows of one open document, read from
// the document window's model as the window shows it: a page removed there is
// gone here, a page turned there shows its new rotation, pages dropped in
// from other files are listed in their place. Every value is already the text
// the window writes, so the window only places it.
//
// The five box columns show each box as the page names it (the crop box
// falling back to the media box, the bleed, trim and art boxes to the crop
// box, as the PDF reference says), width and height each cut to a whole
// number of points; the properties are those of the file the document was
// opened from.

#include "platform/pdf/PdfGeometry.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <vector>

class DocumentModel;

// One row of the page table.
struct DocumentPageInformation {
    QString number;               // counted from 1
    std::array<QString, 5> boxes; // by platform::PdfBox: "595 * 842"
    QString rotation;             // in degrees: "0", "90", "180" or "270"
};

struct DocumentInformation {
    // The property rows, in the window's order.
    enum Property {
        Title,
        Author,
        Producer,
        Subject,
        Creator,
        CreationDate,
        ModificationDate,
        Keywords,
        Version,
        PropertyCount
    };

    QString fileName;  // the name of the document's file
    QString path;      // its absolute path
    QString pageCount; // decimal
    std::vector<DocumentPageInformation> pages;
    std::array<QString, PropertyCount> properties;

    // The values of `document`, whose window shows `sourceFile`.
    static DocumentInformation Of(const DocumentModel& document, const QString& sourceFile);

    // "width * height" of a box, each cut toward zero to a whole number of
    // points ("595 * 842" for 595.9 by 842.4).
    static QString BoxSizeText(const platform::PdfRect& box);
    // A text property, "-" when it is empty (blanks are a value).
    static QString TextOrDash(const QString& text);
    // A date in the short form of the user's locale, in local time; "-" when
    // the document has none.
    static QString DateText(const QDateTime& date);
    // The keywords joined with single blanks; "-" when there are none.
    static QString KeywordsText(const QString& keywords);
    // "PDF Version 1.7".
    static QString VersionText(int major, int minor);
};
