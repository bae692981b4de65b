// A program that leaves main with a database still open in the program's session, created before
// the database layer's own statics: static clean-up then closes the database last of all.
#include "core/app/Session.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    // Opened as File > Open/New opens a new database; the workspace lets it go without closing it.
    kvr::Workspace workspace(kvr::session());
    const QString path = QString::fromLocal8Bit(argv[1]);
    return workspace.createDatabase(path) && workspace.openDatabase(path) ? 0 : 1;
}
