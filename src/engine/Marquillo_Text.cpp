/*
 * Sets style flags on a styled text and draws or measures it with the stamp text routines. Flags
 * must be set first, since both read the style as it stands at the call.
 */
#include "engine/Marquillo.h"

#include "common/Prefs.h"

#include <QPainter>

namespace Marquillo {

void SetTextBold(StyledText& area, bool value) {
    area.style.bold = value;
}

void SetTextItalic(StyledText& area, bool value) {
    area.style.italic = value;
}

void SetTextUnderline(StyledText& area, bool value) {
    area.style.underline = value;
}

void HandleTEStyl(const Prefs& prefs, bool underline, StyledText& area) {
    area.style.underline = underline;
    // Bold and italic are only switched on here: an area already bold stays bold when the
    // preference is off, while underline is overwritten either way.
    if (prefs.Pref_TextBold) {
        SetTextBold(area, true);
    }
    if (prefs.Pref_TextItalic) {
        SetTextItalic(area, true);
    }
}

void TextArea_styledTextPrinter_DrawBlock_Wrapper(const StyledText& area, QImage& destination,
                                                  int width, int x, int y, int height,
                                                  bool fullSize) {
    // QPainter cannot begin on a null image.
    if (destination.isNull()) {
        return;
    }
    QPainter painter(&destination);
    painter.setRenderHint(QPainter::TextAntialiasing);
    DrawStampText(painter, area.text, area.style, width, x, y, height, fullSize);
}

double ComputeTextHeight(const StyledText& area, int width, bool fullSize) {
    return StampTextHeight(area.text, area.style, width, fullSize);
}

} // namespace Marquillo
