// The document list tests run inside the real application object (the
// window is reached through App::OpenDocList), with a data folder of their own
// and without the pauses of long operations.
//
// Given --screenshot=FILE, the program instead opens the document list (with
// the documents of any --add=PDF arguments), saves a picture of it to FILE and
// ends (scripts/screenshot-doclist).

#include "Screenshot.h"
#include "TestIsolation.h"
#include "core/App.h"
#include "windowkit/BatchTiming.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString screenshot = ScreenshotTarget(argc, argv);
    const QStringList documents = ScreenshotDocuments(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir data;
    if (!data.isValid())
        return 2;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    App app(argc, argv);
    if (!screenshot.isEmpty())
        return SaveDocListScreenshot(app, screenshot, documents);
    BatchTiming::SetPausesTaken(false);
    InstallTestIsolation(app, data.path());
    return RUN_ALL_TESTS();
}
