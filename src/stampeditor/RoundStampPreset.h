#pragma once

// A designed seal turned into a stamp preset, without a window: the round
// preset with a counter is inserted, the seal stored with it (in the database
// and as the PNG file "Stampy_<ID>.png" of the data folder) and made the
// current preset. Also the PNG writing that saving the seal uses.

#include <QImage>
#include <QString>

struct ProgramState;

namespace RoundStampPreset {

// Writes the picture as PNG at the PNG writer's default compression (the
// pixels are the same at every level), through a temporary file renamed over
// the target only when complete. False when nothing was written.
bool WritePng(const QImage& picture, const QString& path);

// Makes the seal a new current preset and returns its ID. When the preset
// cannot be inserted, nothing is made and the insert's negative code comes
// back after a message. A picture that cannot be stored in the database or
// written as a file is reported and the preset is made all the same; its
// picture path then stays empty rather than name a missing file.
qint64 MakePreset(ProgramState& state, const QImage& seal);

} // namespace RoundStampPreset
