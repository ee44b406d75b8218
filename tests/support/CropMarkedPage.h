#pragma once

// A printer's page: a 400 × 500-point media box away from 0,0, red outside
// its crop box (the marks and margins a viewer does not show), `ground`
// inside it, with a black 20-point square in the crop box's top-left corner.
// Shown as every viewer shows it, the page is the 300 × 380-point crop box.

#include "PdfFixtures.h"

#include <QColor>
#include <QString>

namespace fixtures {

inline constexpr double kCropMarkedWidth = 300, kCropMarkedHeight = 380;

inline bool WriteCropMarkedPage(const QString& path, QColor ground) {
    PdfFixture fixture;
    PdfFixturePage& page = fixture.pages.front();
    page.width = 400;
    page.height = 500;
    page.origin = QPointF(-20, 30);
    page.fill = QColor(Qt::red);
    page.cropBox = PdfFixtureBox{30, 90, 30 + kCropMarkedWidth, 90 + kCropMarkedHeight};
    page.content = QStringLiteral("%1 %2 %3 rg 30 90 300 380 re f\n0 0 0 rg 30 450 20 20 re f\n")
                       .arg(ground.redF())
                       .arg(ground.greenF())
                       .arg(ground.blueF());
    return WritePdfFixture(path, fixture);
}

} // namespace fixtures
