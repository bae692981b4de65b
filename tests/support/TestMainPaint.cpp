#include "support/TestEnv.h"

#include <QGuiApplication>
#include <gmock/gmock.h>

// Test main of the core tests that lay out or paint a report without a window: fonts, images and
// PDF files need a QGuiApplication (offscreen), not a QApplication.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    kvr::setPrompt(&kvrtest::script());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
