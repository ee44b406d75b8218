#include "platform/GlyphOffset.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QString>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// A copy of the font at another size is a new engine over the same face;
// making it clears the face's fraction. The copy goes with `font`.
void ClearGlyphOffset(QRawFont font) {
    if (font.isValid())
        font.setPixelSize(font.pixelSize() + 1);
}

} // namespace

void ClearGlyphOffsets(const QList<QGlyphRun>& runs) {
    std::vector<QRawFont> cleared;
    for (const QGlyphRun& run : runs) {
        const QRawFont font = run.rawFont();
        if (std::find(cleared.begin(), cleared.end(), font) != cleared.end())
            continue;
        ClearGlyphOffset(font);
        cleared.push_back(font);
    }
}

void ClearGlyphOffsets(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    ClearGlyphOffsets(layout.glyphRuns());
}

} // namespace platform
