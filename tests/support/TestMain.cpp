#include "support/TestEnv.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    kvr::setPrompt(&kvrtest::script());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
