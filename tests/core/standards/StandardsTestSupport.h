#pragma once

#include "support/QtPrint.h"
#include "core/app/Session.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/UserTables.h"
#include "core/standards/StandardsFile.h"
#include "core/standards/StandardsImportFile.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"
#include "support/TestEnv.h"

#include <ostream>


namespace standardstest {

// The bytes of a text, for building file records by hand.
inline QByteArray latin(const char* text) { return QByteArray(text); }

// A row of a standard with its key values; times are set by the tests.
inline kvr::standards::StandardRow row(const char* sex, int stroke, int distance, int low, int high,
                                       const char* kind = "I") {
    kvr::standards::StandardRow r;
    r.sex = QString::fromLatin1(sex);
    r.stroke = stroke;
    r.distance = distance;
    r.loAge = low;
    r.hiAge = high;
    r.kind = QString::fromLatin1(kind);
    return r;
}

// A definition with designator codes "D1".."Dn" and texts "Level 1".."Level n".
inline kvr::standards::StandardDefinition definition(const QString& name, int designators, const QString& year = "2024") {
    kvr::standards::StandardDefinition d;
    d.name = name;
    d.year = year;
    d.description = QStringLiteral("Age Group");
    for (int i = 0; i < designators; ++i) {
        d.codes[i] = QStringLiteral("D%1").arg(i + 1);
        d.texts[i] = QStringLiteral("Level %1").arg(i + 1);
    }
    return d;
}

// A temporary home with a user database holding the catalogue and two other tables (TEAM and
// OPTIONS), and a session of the test's own.
class StandardsDbTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        m_db = kvr::db::Database::create(path(QStringLiteral("Family.mdb")));
        for (kvr::db::TableDef def :
             {kvr::schema::stdNameTableDef(), kvr::schema::teamTableDef(), kvr::schema::optionsTableDef()}) {
            kvr::schema::applyUserFieldDefaults(def);
            m_db->createTable(def);
        }
    }
    void TearDown() override {
        s.gRsStandard.reset();
        m_db->close();
        kvrtest::TempHomeTest::TearDown();
    }
    kvr::db::Database& db() { return *m_db; }

    kvr::Session s;
    std::shared_ptr<kvr::db::Database> m_db;
};

} // namespace standardstest
