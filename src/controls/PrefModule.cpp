#include "controls/PrefModule.h"

namespace PrefModule {

// Start values: what the theme holds before the first reset. Five of them
// differ from the defaults that ByDefault sets.
QColor ButtonTextColor{0xFFFFFFu};
QColor ButtonBackGroundColor{0x5E5D5Eu};
QColor ButtonColorSelect{0x080808u};
int ButtonTextSize = 12;
QColor WindowStartColor{0xC8C8C8u};
QColor WindowEndColor{0x393939u};
QColor TabBaseColor{0x919191u};
QColor TabPressedColor{0x515151u};
QColor TabSelectedColor{0xCACACAu};
QColor TabBorderColor{0x808080u};
QColor TabTextColor{0x000000u};
int TabTextSize = 12;
QColor TextAreaBackGroundColor{0x000000u};
QColor TextAreaTextColor{0x000000u};
QColor PdfBackGroundColor{0x000000u};
int TextAreaFontSize = 12;
int ObjectFontSize = 0;
QColor PrefWindowEndColor{0x4C4C4Cu};
QColor PrefWindowStartColor{0xECECECu};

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
