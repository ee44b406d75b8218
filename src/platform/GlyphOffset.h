#pragma once

// Text drawn the same whatever text the thread drew before.
//
// Qt's FreeType faces are held per thread and shared by the font engines of
// every size of a font. Drawing a glyph at a fraction of a pixel leaves that
// fraction set on the face, and a size too large for Qt's glyph cache (more
// than 64 pixels: the full-size stamp text) is filled from outlines loaded
// with whatever fraction is set. The same stamp then came out a trace to the
// side after a smaller text of its font was drawn on that thread (another
// preset's stamp, the editor's preview), and differently on each worker of
// a batch: pixels that depend on what came before, a written file that does
// not repeat. A new engine over a face sets its fraction back to none, so one
// is made, and dropped, just before the text is drawn.

#include <QList>

class QFont;
class QGlyphRun;
class QString;

namespace platform {

// Clears the fraction left on every face that the runs are drawn with.
void ClearGlyphOffsets(const QList<QGlyphRun>& runs);
// The same for `text` as a painter draws it in `font` on one line.
void ClearGlyphOffsets(const QFont& font, const QString& text);

} // namespace platform
