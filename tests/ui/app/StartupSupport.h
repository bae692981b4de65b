#pragma once

#include "support/QtPrint.h"
#include "support/SessionDatabase.h"
#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/app/Session.h"
#include "core/schema/SystemDatabase.h"
#include "platform/db/Database.h"
#include "support/TestEnv.h"
#include "support/WindowTest.h"
#include "ui/app/frmMDI.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QAbstractButton>
#include <QWidget>
#include <functional>
#include <ostream>


namespace startuptest {

// The main window with the windows it opens for the start-up and the database commands counted
// instead of shown: the athlete list, the system options and the update page.
class QuietMain : public kvr::frmMDI {
public:
    explicit QuietMain(kvr::Workspace& workspace) : frmMDI(workspace) {}
    void openAthleteList() override { ++athleteLists; }
    void openSystemOptions() override { ++systemOptions; }
    void openUpdatePage() override { ++updatePages; }

    int athleteLists = 0, systemOptions = 0, updatePages = 0;
};

struct Swimmer {
    QString first, last;
    QString pref = {};
    QString initial = {};
    QDate birth = {};
};

// A temporary home with the program's files installed and no main window yet: each test makes its
// user databases through the schema code, then starts the program with startProgram, answering the
// start's windows as a user does.
class StartupTest : public kvrtest::WindowTest {
protected:
    StartupTest() : WindowTest(Start::Program) {}

    // A click on the swimmer of the shown swimmer choice with that place, then on OK.
    static void pickSwimmer(QWidget* login, int option) {
        click(find<QAbstractButton>(login, QStringLiteral("optAthlete(%1)").arg(option)));
        click(find<QAbstractButton>(login, QStringLiteral("cmdSave(0)")));
    }
    // The next swimmer choice is answered with the swimmer of that place.
    static void answerLogin(int option) {
        kvrtest::expectModal([option](QWidget* login) { pickSwimmer(login, option); }, QStringLiteral("frmLogin"));
    }
    // The names the swimmer choice lists.
    static QStringList listedSwimmers(QWidget* login) {
        QStringList names;
        for (int i = 0; i < 4; ++i) {
            auto* option = find<QAbstractButton>(login, QStringLiteral("optAthlete(%1)").arg(i));
            if (option && !option->isHidden()) names << option->text();
        }
        return names;
    }

    static QString dataFolder() { return kvr::AppPaths::dataFolder(); }

    // Creates the database file with its swimmers in the data folder and closes it again; with
    // remember set it is recorded as the last database. Returns its path.
    QString makeDatabase(const QString& name, const QList<Swimmer>& swimmers, bool remember = true) {
        QDir().mkpath(dataFolder());
        return makeDatabaseAt(dataFolder() + QLatin1Char('/') + name, swimmers, remember);
    }

    // The same for a database file anywhere (its folder is made).
    QString makeDatabaseAt(const QString& file, const QList<Swimmer>& swimmers, bool remember = true) {
        QDir().mkpath(QFileInfo(file).path());
        kvr::Session& s = session();
        // The workspace of an earlier run: the program's own starts fresh.
        kvr::Workspace earlier(s);
        EXPECT_TRUE(kvrtest::openNewDatabase(earlier, file));
        addSwimmers(swimmers);
        if (remember) {
            EXPECT_TRUE(kvr::basSetup::OpenSystemDB(session()));
            EXPECT_TRUE(kvr::sessions::SaveLastDatabase(session(), QString()));
        }
        earlier.closeDatabase();
        earlier.nameClosedDatabase(QString());
        if (s.gSysDB) s.gSysDB->close();
        s.gSysDB.reset();
        return file;
    }

    void addSwimmers(const QList<Swimmer>& swimmers) {
        for (const Swimmer& w : swimmers)
            session().gDB->execute(
                QStringLiteral("INSERT INTO ATHLETE (Last, First, Initial, Pref, Sex, Birth, KVR2000) "
                               "VALUES (?, ?, ?, ?, 'F', ?, 1)"),
                {w.last, w.first, w.initial.isEmpty() ? QVariant() : QVariant(w.initial),
                 w.pref.isNull() ? QVariant() : QVariant(w.pref),
                 w.birth.isValid() ? QVariant(w.birth) : QVariant()});
    }
};

} // namespace startuptest
