// The legacy preferences import, kept behind a button the window never shows.

#include "windows/wPalette.h"

void wPalette::BOldImport_Action() {}
