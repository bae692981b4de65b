#include "core/app/AppPaths.h"
#include "platform/prompt/QtPrompt.h"
#include "ui/app/frmMDI.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KVR-E"));

    kvr::QtPrompt prompt;
    kvr::setPrompt(&prompt);
    kvr::AppPaths::installProgramFiles();

    kvr::frmMDI main;
    main.show();
    return QApplication::exec();
}
