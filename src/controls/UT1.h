#pragma once

// The key test of the settings window's size fields.

#include <QString>

class QWidget;

namespace UT1 {

// Closes `window` when `key` is Escape (the one character of code 27); any
// other key is left alone, so it goes on into the field that received it.
void TestKey(const QString& key, QWidget* window);

} // namespace UT1
