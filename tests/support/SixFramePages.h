#pragma once

// Six pages of the sizes people print on, each with its own frame: 612 × 792,
// 420 × 595 turned 90, 842 × 595 turned 180, 612 × 1008 with its media box at
// (100, 200) turned 270, a page without any other box, and a media box at
// (-30, 50) turned -90. Every page but the fifth has crop, bleed, trim and
// art boxes inset from its media box (by 36, 18, 27 and 45 points): a viewer
// shows the crop box.

#include "PdfFixtures.h"

#include <optional>

namespace fixtures {

// A box inset by `d` points from a media box at (x, y) of w × h.
inline PdfFixtureBox Inset(QPointF origin, double w, double h, double d) {
    return {origin.x() + d, origin.y() + d, origin.x() + w - d, origin.y() + h - d};
}

struct FramePage {
    double width, height;
    QPointF origin;
    std::optional<long long> rotate;
    bool boxes; // crop, bleed, trim and art inset from the media box
};

inline PdfFixture SixFramePages() {
    const FramePage pages[] = {
        {612, 792, {}, {}, true},  {420, 595, {}, 90, true},
        {842, 595, {}, 180, true}, {612, 1008, {100, 200}, 270, true},
        {612, 792, {}, {}, false}, {420, 595, {-30, 50}, -90, true},
    };
    PdfFixture fixture;
    fixture.pages.clear();
    for (const FramePage& p : pages) {
        PdfFixturePage page;
        page.width = p.width;
        page.height = p.height;
        page.origin = p.origin;
        page.rotate = p.rotate;
        if (p.boxes) {
            page.cropBox = Inset(p.origin, p.width, p.height, 36);
            page.bleedBox = Inset(p.origin, p.width, p.height, 18);
            page.trimBox = Inset(p.origin, p.width, p.height, 27);
            page.artBox = Inset(p.origin, p.width, p.height, 45);
        }
        fixture.pages.push_back(page);
    }
    return fixture;
}

} // namespace fixtures
