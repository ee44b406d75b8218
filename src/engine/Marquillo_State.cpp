#include "engine/Marquillo.h"

// The module's values. One copy for the whole program, main thread only.
namespace Marquillo {

namespace {

ModuleState gState;

} // namespace

ModuleState& ModuleValues() {
    return gState;
}

void ResetModuleState() {
    gState = ModuleState{};
}

qint64& BigPicFactor = gState.BigPicFactor;
StampImage& DrawingPic = gState.DrawingPic;
StampImage& DrawingPicPalette = gState.DrawingPicPalette;
QImage& ThePic = gState.ThePic;
QImage& ScaledThePic = gState.ScaledThePic;
QImage& ScaledThePicPalette = gState.ScaledThePicPalette;

} // namespace Marquillo
