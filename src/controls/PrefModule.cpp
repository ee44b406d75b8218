/*
 * Holds the theme as plain global values that other code reads directly. Changing them, through
 * ByDefault or by assignment, notifies nobody, so windows must be restyled separately.
 */
#include "controls/PrefModule.h"

#include <algorithm>

namespace PrefModule {

// Start values: what the theme holds before the first reset. Five of them
// differ from the defaults that ByDefault sets.
QColor ButtonTextColor{0xFFFFFFu};
QColor ButtonBackGroundColor{0x5E5D5Eu};
QColor ButtonColorSelect{0x080808u};
qint64 ButtonTextSize = 12;
QColor WindowStartColor{0xC8C8C8u};
QColor WindowEndColor{0x393939u};
QColor TabBaseColor{0x919191u};
QColor TabPressedColor{0x515151u};
QColor TabSelectedColor{0xCACACAu};
QColor TabBorderColor{0x808080u};
QColor TabTextColor{0x000000u};
qint64 TabTextSize = 12;
QColor TextAreaBackGroundColor{0x000000u};
QColor TextAreaTextColor{0x000000u};
QColor PdfBackGroundColor{0x000000u};
qint64 TextAreaFontSize = 12;
// UsableSize turns this 0 into "keep the control's size", so it has no effect until ByDefault sets
// 10.
qint64 ObjectFontSize = 0;
QColor PrefWindowEndColor{0x4C4C4Cu};
QColor PrefWindowStartColor{0xECECECu};

// The limit is applied in 64 bits before narrowing, so a huge size cannot wrap: -3 gives 0, 12
// stays 12 and 5000000000 gives 96.
int UsableSize(qint64 size) {
    constexpr qint64 kLargest = 96;
    if (size <= 0)
        return 0;
    return static_cast<int>(std::min(size, kLargest));
}

// Repeats the values instead of sharing them with the initialisers above, so a changed default may
// need both places edited.
void ByDefault() {
    ButtonBackGroundColor = QColor(0x5E5D5Eu);
    ButtonColorSelect = QColor(0x080808u);
    ButtonTextColor = QColor(0xFFFFFFu);
    ButtonTextSize = 12;
    TabBaseColor = QColor(0x919191u);
    TabBorderColor = QColor(0x808080u);
    TabPressedColor = QColor(0x515151u);
    TabSelectedColor = QColor(0xCACACAu);
    TabTextColor = QColor(0x393939u);
    TabTextSize = 12;
    WindowEndColor = QColor(0x393939u);
    WindowStartColor = QColor(0xC8C8C8u);
    TextAreaBackGroundColor = QColor(0xFFFFFFu);
    TextAreaTextColor = QColor(0x000000u);
    TextAreaFontSize = 10;
    PdfBackGroundColor = QColor(0xCBCBCBu);
    ObjectFontSize = 10;
}

} // namespace PrefModule
