#pragma once

// A five-page document whose pages read "P1" to "P5" (and are 200 to 204
// points wide, 300 high), with the outline [A, B {B1, B2}, C] leading to
// pages 1, 2 {3, 4} and 5 (B2 through a GoTo action, the others through a
// destination).

#include <QString>

namespace fixtures {

// Writes the document to `path`; false (with a test failure) when it cannot.
bool WriteFivePagesWithOutline(const QString& path);

} // namespace fixtures
