#include "support/TestEnv.h"

#include "ui/app/ProgramApplication.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // The programs' application: an error escaping a command is shown and logged as in the programs.
    kvr::ProgramApplication app(argc, argv);
    kvr::setPrompt(&kvrtest::script());
    ::testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
