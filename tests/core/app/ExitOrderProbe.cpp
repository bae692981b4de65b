// A program that leaves main with a database still open in the program's session, created before
// the database layer's own statics: static clean-up then closes the database last of all.
#include "core/app/Session.h"
#include "platform/db/Database.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    kvr::Session& session = kvr::session();
    session.gDB = kvr::db::Database::create(QString::fromLocal8Bit(argv[1]));
    session.gDBOpen = true;
    return 0;
}
