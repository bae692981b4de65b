#include "support/TestEnv.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

// Test main of the core and Qt-Core-only platform tests: no Gui or Widgets are linked, so a widget
// include in those layers fails the build.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kvr::setPrompt(&kvrtest::script());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
