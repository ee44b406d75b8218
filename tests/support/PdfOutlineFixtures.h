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

} // namespace fixtures
