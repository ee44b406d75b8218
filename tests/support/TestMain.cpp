// The main of every test program: a widget application on the platform chosen
// by QT_QPA_PLATFORM (offscreen in the test command), then GoogleTest.

#include "TestIsolation.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                    : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    InstallTestIsolation();
    return RUN_ALL_TESTS();
}
