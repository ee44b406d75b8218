// The selection frame by pixels, and exhibit and file names as tables.

#include "engine/ExhibitNames.h"
#include "engine/SelectionFrame.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Marquillo;

namespace {

TEST(SelectionFrame, FrameAndCornerDotsInsideThePicture) {
    QImage pic(200, 100, QImage::Format_RGB32);
    pic.fill(Qt::white);
    const QColor red(255, 0, 0);
    DrawSelectionFrame(pic, red, 4);
    const QRgb r = red.rgb();
    // The 8-pixel frame along every edge, the last column and row included.
    for (const QPoint p : {QPoint(0, 50), QPoint(7, 50), QPoint(199, 50), QPoint(192, 50),
                           QPoint(100, 0), QPoint(100, 7), QPoint(100, 99), QPoint(100, 92)}) {
        EXPECT_EQ(pic.pixel(p), r) << p.x() << "," << p.y();
    }
    // Dots of 24 pixels: their centres lie 12 pixels in from each corner.
    for (const QPoint p : {QPoint(12, 12), QPoint(187, 12), QPoint(187, 87), QPoint(12, 87)}) {
        EXPECT_EQ(pic.pixel(p), r) << p.x() << "," << p.y();
    }
    // Inside stays as it was; beyond the dots too.
    for (const QPoint p : {QPoint(100, 50), QPoint(8, 40), QPoint(30, 30), QPoint(170, 70)}) {
        EXPECT_EQ(pic.pixel(p) & 0xFFFFFF, 0xFFFFFFu) << p.x() << "," << p.y();
    }
    EXPECT_EQ(pic.format(), QImage::Format_RGB32);
}

TEST(SelectionFrame, SmallPictureGetsOverlappingDots) {
    QImage pic(20, 20, QImage::Format_ARGB32);
    pic.fill(Qt::transparent);
    DrawSelectionFrame(pic, QColor(0, 0, 255), 4);
    EXPECT_EQ(pic.pixel(10, 10), QColor(0, 0, 255).rgb());
    QImage none;
    DrawSelectionFrame(none, Qt::red, 4); // nothing to mark, no crash
}

TEST(ExhibitNames, PieceNameTable) {
    struct Case {
        int pattern;
        QString custom, number, separator, label;
    };
    const std::vector<Case> cases = {
        {0, "", "12", " : ", "Document No 12 : "},
        {0, "", "3", " - ", "Document No 3 - "},
        {1, "", "3", " - ", "PJ3_"},
        {3, "Exhibit %n% / ", "4", " : ", "Exhibit 4 / "},
        {3, "%n%-%n%", "5", "", "5-%n%"},
        {3, "Ex %N%", "6", "", "Ex 6"},
        {3, "No mark", "7", "", "No mark"},
        {3, "", "8", "", ""},
        {2, "x", "1", "", ""},
        {-1, "x", "1", "", ""},
        {9, "x", "1", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            PieceNameFor(c.pattern, c.custom, QStringLiteral("Document No"), c.number, c.separator),
            c.label)
            << c.pattern << " " << c.custom.toStdString();
    }
}

} // namespace
