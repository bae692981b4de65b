#pragma once

#include "core/app/Session.h"
#include "core/schema/WorkoutTables.h"
#include "platform/db/Database.h"
#include "support/NamedRows.h"
#include "support/SessionDatabase.h"
#include "support/TestEnv.h"

#include <QDir>

// A user database opened through the workspace, and helpers to add workout lines.
class WorkoutFixture : public kvrtest::TempHomeTest {
protected:
    struct Line {
        int line = 1;
        const char* type = "S";
        int reps = 0;
        int dist = 0;
        int interval = 0;
        const char* desc = "Free";
        int energy = 0;
        const char* setType = "";
        const char* category = "";
        int circuitLine = 0;
        int circuitReps = 0;
        const char* note = "";
    };

    void SetUp() override {
        TempHomeTest::SetUp();
        // The database "swim" in the data folder, made and opened as File > New does.
        QDir().mkpath(path(QStringLiteral("data")));
        ASSERT_TRUE(kvrtest::openNewDatabase(workspace(), path(QStringLiteral("data/swim.mdb"))));
        kvr::Session& s = session();
        m_db = s.gDB;
        // Energy levels 1 "REC" (stress 1), 2 "EN1" (stress 2), 3 "EN2" (stress 3); the rest blank.
        s.gDKEnergy = QList<kvr::DKEnergyEntry>(10);
        s.gDKEnergy[0] = {QStringLiteral(" "), QStringLiteral("Undefined "), 0};
        s.gDKEnergy[1] = {QStringLiteral("REC"), QStringLiteral("Warm-up/Recovery"), 1};
        s.gDKEnergy[2] = {QStringLiteral("EN1"), QStringLiteral("Aerobic"), 2};
        s.gDKEnergy[3] = {QStringLiteral("EN2"), QStringLiteral("Threshold"), 3};
        s.gDKCategories = {{QStringLiteral("S"), QStringLiteral("Swim"), 1},
                           {QStringLiteral("K"), QStringLiteral("Kick"), 1},
                           {QStringLiteral("P"), QStringLiteral("Pull"), 1},
                           {QStringLiteral("D"), QStringLiteral("Drill"), 1},
                           {QStringLiteral("FR"), QStringLiteral("Free"), 2},
                           {QStringLiteral("BK"), QStringLiteral("Back"), 2}};
    }
    void TearDown() override {
        m_db.reset();
        TempHomeTest::TearDown();
    }

    // A line of workout wkPtr; the workout's header is written first when it has none.
    void add(int wkPtr, const Line& l) {
        header(wkPtr);
        m_db->execute(QStringLiteral("INSERT INTO Workout (wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, "
                                     "circuit_reps, set_reps, set_dist, set_interval, set_desc, set_note, "
                                     "set_energyno, set_type, set_categoryabbr) "
                                     "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {wkPtr, l.line, text(l.type), l.circuitLine, l.circuitReps, l.reps, l.dist, l.interval,
                       text(l.desc), text(l.note), l.energy, text(l.setType), text(l.category)});
    }

    // The owner code of the swimmer of key (a workout's group_abbr); the swimmer is written when missing.
    QString swimmer(int key) {
        kvrtest::addSwimmerIfMissing(*m_db, key);
        return QString::number(key);
    }
    // The header of workout wkPtr (numbered as its key, owned by swimmer 1) when it has none yet.
    void header(int wkPtr) {
        m_db->execute(QStringLiteral("INSERT INTO WkParam (wk_ptr, wk_num, group_abbr) SELECT ?1, ?1, ?2 "
                                     "WHERE NOT EXISTS (SELECT 1 FROM WkParam WHERE wk_ptr = ?1)"),
                      {wkPtr, swimmer(1)});
    }

    // The table of def made again empty, without the rows and the form the new database gave it: the
    // tests fill their code lists themselves.
    void freshTable(const kvr::db::TableDef& def) {
        if (m_db->tableExists(def.name)) m_db->dropTable(def.name);
        m_db->createTable(def);
    }

    // Empty texts are stored as Null.
    static QVariant text(const char* t) { return *t ? QVariant(QString::fromLatin1(t)) : QVariant(); }

    std::shared_ptr<kvr::db::Database> m_db;
};
