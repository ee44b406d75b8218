#pragma once

// The screenshot mode of the document list's test program.

#include <QString>

class App;

// The file named by a --screenshot=FILE argument; empty when there is none.
QString ScreenshotTarget(int argc, char** argv);
// Opens an empty document list, waits until it is on screen, saves a picture
// of the window to `file`; 0 on success.
int SaveDocListScreenshot(App& app, const QString& file);
