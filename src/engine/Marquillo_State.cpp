#include "engine/Marquillo.h"

// The module's values. One copy for the whole program, main thread only.
namespace Marquillo {

qint64 BigPicFactor = 4;
StampImage DrawingPic;
StampImage DrawingPicPalette;
QImage ThePic;
QImage ScaledThePic;
QImage ScaledThePicPalette;

} // namespace Marquillo
