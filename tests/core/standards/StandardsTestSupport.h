#pragma once

#include "support/QtPrint.h"
#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/schema/SchemaSupport.h"
#include "core/session/Standards.h"
#include "core/schema/UserTables.h"
#include "core/standards/StandardsFile.h"
#include "core/standards/StandardsImportFile.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"
#include "support/TestEnv.h"

#include <QStringList>

#include <array>
#include <ostream>
#include <vector>


namespace standardstest {

// The standards file the program ships (the published motivational standards, six levels with the
// fastest first), as the program copies it into its folder.
inline QString shippedStandardsPath() { return kvr::AppPaths::shippedFile(QStringLiteral("USAMOT28.STD")); }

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

// Cut-offs of the published motivational standards, as the table the shipped file is made from
// gives them (hundredths, AAAA first): a few events, ages, courses and relays.
struct PublishedEvent {
    const char* sex;
    int low, high;
    int stroke;
    int distance;
    const char* course;
    std::array<qint32, 6> cutoffs;
};
inline const std::vector<PublishedEvent>& publishedEvents() {
    static const std::vector<PublishedEvent> events = {
        {"F", 13, 14, 1, 100, "Y", {5329, 5579, 5829, 6089, 6589, 7099}},
        {"M", 11, 12, 2, 200, "L", {15219, 15949, 16669, 17399, 18849, 20299}},
        {"F", 15, 16, 1, 1650, "Y", {104689, 109679, 114669, 119649, 129619, 139589}},
        {"M", 0, 10, 4, 50, "S", {3399, 3599, 3789, 3979, 4559, 5139}},
        {"M", 17, 18, 5, 400, "S", {26299, 27549, 28809, 30059, 32559, 35069}},
        {"F", 0, 10, 3, 100, "L", {9299, 9809, 10329, 10839, 12389, 13939}},
        {"M", 0, 10, 1, 50, "L", {3299, 3299, 3439, 3569, 3979, 4389}}, // AAAA and AAA alike
        {"F", 13, 14, 7, 200, "Y", {11239, 11779, 12309, 12849, 13919, 14989}}, // medley relay
        {"M", 17, 18, 6, 800, "L", {49089, 51419, 53759, 56099, 60769, 65449}}, // free relay
    };
    return events;
}
inline const QStringList& publishedLevels() {
    static const QStringList levels = {"AAAA", "AAA", "AA", "A", "BB", "B"};
    return levels;
}
// The level a time achieves in an event: the fastest whose cut-off it meets (0-5), or -1.
inline int publishedLevel(const PublishedEvent& e, qint32 time) {
    for (int i = 0; i < 6; ++i)
        if (time <= e.cutoffs[i]) return i;
    return -1;
}

// Imports the standards file the program ships into db, as the import window does.
inline kvr::standards::Outcome importShippedStandards(kvr::standards::CurrentStandard& standard, kvr::db::Database& db) {
    using namespace kvr::standards;
    FileVariant variant;
    QString name, reason;
    StandardsFileContent content;
    const QString path = shippedStandardsPath();
    if (!chooseImportFile(path, variant, name, reason) || !loadStandardsFile(path, variant, content, reason)) {
        Outcome failed;
        failed.message = reason;
        return failed;
    }
    const Outcome o = importStandard(db, name, content, content.year, content.description, false);
    if (o.current) standard = loadCurrent(db, *o.current);
    return o;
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
        standard.rows.reset();
        m_db->close();
        kvrtest::TempHomeTest::TearDown();
    }
    kvr::db::Database& db() { return *m_db; }

    // Takes what an operation names as current, as the workspace does.
    kvr::standards::Outcome current(kvr::standards::Outcome o) {
        if (o.current) standard = kvr::standards::loadCurrent(*m_db, *o.current);
        return o;
    }

    kvr::standards::CurrentStandard standard;
    std::shared_ptr<kvr::db::Database> m_db;
};

} // namespace standardstest
