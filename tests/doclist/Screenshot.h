#pragma once

// The screenshot mode of the document list's test program.

#include <QString>
#include <QStringList>

class App;

// The file named by a --screenshot=FILE argument; empty when there is none.
QString ScreenshotTarget(int argc, char** argv);
// The documents named by --add=FILE arguments, in order.
QStringList ScreenshotDocuments(int argc, char** argv);
// Opens the document list with `documents` listed, waits until it is on
// screen, saves a picture of the window to `file`; 0 on success.
int SaveDocListScreenshot(App& app, const QString& file, const QStringList& documents);
