/*
 * Writes the pages first and then adds the outline to that file, whose entries count pages from 0.
 */
#include "FivePagesFixture.h"

#include "PdfFixtures.h"
#include "PdfOutlineFixtures.h"

namespace fixtures {

bool WriteFivePagesWithOutline(const QString& path) {
    PdfFixture fixture;
    // A new fixture already holds a page, which would come before P1 and shift the outline's
    // targets.
    fixture.pages.clear();
    for (int i = 0; i < 5; ++i) {
        PdfFixturePage page;
        page.width = 200 + i;
        page.height = 300;
        page.text = QString("P%1").arg(i + 1);
        fixture.pages.push_back(page);
    }
    return WritePdfFixture(path, fixture) &&
           AddPdfFixtureOutline(
               path, {{"A", 0},
                      {"B", 1, {{"B1", 2}, {"B2", 3, {}, PdfFixtureOutlineEntry::Via::GoTo}}},
                      {"C", 4}});
}

} // namespace fixtures
