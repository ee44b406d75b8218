/*
 * Closes a window on Escape; a null window is ignored.
 */
#include "controls/UT1.h"

#include <QWidget>

namespace UT1 {

void TestKey(const QString& key, QWidget* window) {
    if (window && key == QString(QChar(27)))
        window->close();
}

} // namespace UT1
