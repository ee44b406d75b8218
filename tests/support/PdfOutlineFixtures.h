#pragma once

// Outlines and annotations added to a fixture file written by WritePdfFixture
// (PdfFixtures.h), with qpdf; the file is rewritten in place.
//
//     ASSERT_TRUE(WritePdfFixture(path, PdfFixtureOfPages(3)));
//     ASSERT_TRUE(AddPdfFixtureOutline(path, {{"Intro", 0}, {"Body", 2, {{"Part", 1}}}}));
//     ASSERT_TRUE(AddPdfFixtureAnnotations(path, 0, {{"Text", {10, 10, 30, 30}, "Ann", "Hi"}}));

#include "PdfFixtures.h"

#include <QString>

#include <vector>

namespace fixtures {

struct PdfFixtureOutlineEntry {
    // How the destination is written: an explicit /Dest array, a GoTo action,
    // or a name looked up in the catalogue's /Names /Dests tree.
    enum class Via { Dest, GoTo, Named };

    PdfFixtureOutlineEntry(QString title, int page = -1,
                           std::vector<PdfFixtureOutlineEntry> children = {}, Via via = Via::Dest)
        : title(std::move(title)), page(page), children(std::move(children)), via(via) {}

    QString title;
    int page = -1; // destination page index; -1 for none
    std::vector<PdfFixtureOutlineEntry> children;
    Via via = Via::Dest;
};

struct PdfFixtureAnnotation {
    QString subtype = "Text";
    PdfFixtureBox rect{0, 0, 20, 20};
    QString author;   // /T; absent when empty
    QString contents; // /Contents; absent when empty
    QString modified; // /M as written; absent when empty
};

// Replaces the file's outline with `entries`.
bool AddPdfFixtureOutline(const QString& path, const std::vector<PdfFixtureOutlineEntry>& entries);

// Gives page `page` the annotations `annotations` (its /Annots).
bool AddPdfFixtureAnnotations(const QString& path, int page,
                              const std::vector<PdfFixtureAnnotation>& annotations);

// Adds to page `page` a text note at `rect` saying `contents`, with its
// pop-up note (a Popup annotation, written closed) at `popup`.
bool AddPdfFixtureNoteWithPopup(const QString& path, int page, PdfFixtureBox rect,
                                const QString& contents, PdfFixtureBox popup);

// Adds to page `page` a link annotation leading to page `target` (an explicit
// destination array, or a GoTo action when `viaAction`).
bool AddPdfFixtureLink(const QString& path, int page, int target, bool viaAction = false);

// Adds a filled text form field `name` with `value`, its widget on `page`.
bool AddPdfFixtureTextField(const QString& path, int page, const QString& name,
                            const QString& value);

// Adds an XMP metadata stream holding `text` to the catalogue.
bool AddPdfFixtureMetadata(const QString& path, const QString& text);

// What a written file holds, read back with qpdf for structure checks.
struct PdfFixtureOutlineRead {
    QString title;
    int page = -1; // index of the page it leads to, -1 for none
    int depth = 0;
    bool operator==(const PdfFixtureOutlineRead&) const = default;
};
// The outline in reading order (depth first).
std::vector<PdfFixtureOutlineRead> ReadPdfFixtureOutline(const QString& path);
// The target page index of every link annotation of page `page`, in order;
// -1 for a link that leads nowhere.
std::vector<int> ReadPdfFixtureLinks(const QString& path, int page);
// Number of annotations of page `page` of the given subtype ("Text").
int ReadPdfFixtureAnnotationCount(const QString& path, int page, const QString& subtype);
// Form field name and value pairs ("name=value"), in field order.
std::vector<QString> ReadPdfFixtureFields(const QString& path);
// The number of fields the form itself lists (/AcroForm /Fields), as viewers
// read them; -1 when the file has no form.
int ReadPdfFixtureFormFieldCount(const QString& path);
// The catalogue's metadata stream as text, empty when none.
QString ReadPdfFixtureMetadata(const QString& path);
// The number of named destinations in the catalogue's name tree.
int ReadPdfFixtureNamedDestinationCount(const QString& path);

} // namespace fixtures
