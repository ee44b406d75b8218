// The App tests run inside the real application object, with a data folder of
// their own so that nothing touches another test's or the user's files.

#include "TestIsolation.h"
#include "core/App.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir data;
    if (!data.isValid()) {
        return 2;
    }
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    App app(argc, argv);
    InstallTestIsolation(app, data.path());
    return RUN_ALL_TESTS();
}
