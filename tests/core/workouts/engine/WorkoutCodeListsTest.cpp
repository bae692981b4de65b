/*
 * Checks the loading of code tables from the database into the session's lists, and the texts that
 * combo boxes are given from those lists. Each test fills the tables it needs, calls a loader and
 * compares entries flattened to text. Loading again must replace the earlier content, and an empty
 * or missing table must still leave a usable list with its placeholder entry.
 */
#include "WorkoutFixture.h"

#include "core/schema/UserTables.h"
#include "core/workouts/engine/WorkoutCodeLists.h"

using namespace kvr;
using namespace kvr::basDKUtil;
using kvrtest::script;

namespace {

class WorkoutCodeListsTest : public WorkoutFixture {
protected:
    // The base setup runs first, then the code tables and the athlete table are made afresh, so
    // that a test sees only the rows it inserts itself.
    void SetUp() override {
        WorkoutFixture::SetUp();
        for (const db::TableDef& def : {energyTableDef(), strokeCategoryTableDef(), workCategoryTableDef(),
                                        setDescriptionsTableDef(), schema::athleteTableDef()})
            freshTable(def);
    }
    void energy(int no, const char* abbr, const char* name, int stress) {
        m_db->execute(QStringLiteral("INSERT INTO Energy (energy_no, energy_abbr, energy_name, stress_index) "
                                     "VALUES (?, ?, ?, ?)"),
                      {no, QString::fromLatin1(abbr), QString::fromLatin1(name), stress});
    }
    // A table name cannot be bound to a placeholder as the values are, so it is put into the
    // statement text.
    void category(const char* table, const char* abbr, const char* name) {
        m_db->execute(QStringLiteral("INSERT INTO %1 (stroke_abbr, stroke_name) VALUES (?, ?)").arg(QLatin1String(table)),
                      {QString::fromLatin1(abbr), QString::fromLatin1(name)});
    }
    static QString energyText(const DKEnergyEntry& e) {
        return e.abbr + QLatin1Char('|') + e.name + QLatin1Char('|') + QString::number(e.stress);
    }
    static QStringList categoryTexts(const Session& s) {
        QStringList out;
        for (const DKCategoryEntry& c : s.gDKCategories)
            out << c.abbr + QLatin1Char('|') + c.name + QLatin1Char('|') + QString::number(c.kind);
        return out;
    }
};

TEST_F(WorkoutCodeListsTest, EnergyLevelsByNumber) {
    energy(1, "REC", "Warm-up/Recovery", 0);
    energy(2, "EN1", "Aerobic", 2);
    energy(5, "SP1", "Lactate", 8);
    // Number 12 does not fit the list, which has ten entries indexed by energy number from 0 to 9,
    // and is dropped.
    energy(12, "XX", "Ignored", 9);
    Session& s = session();
    gLoadDKEnergyArray(*m_db, s);
    ASSERT_EQ(s.gDKEnergy.size(), 10);
    EXPECT_EQ(energyText(s.gDKEnergy[0]), " |Undefined |0");
    EXPECT_EQ(energyText(s.gDKEnergy[2]), "EN1|Aerobic|2");
    EXPECT_EQ(energyText(s.gDKEnergy[5]), "SP1|Lactate|8");
    // Numbers without a row keep blank entries, so that the index still equals the energy number.
    for (int i : {3, 4, 6, 7, 8, 9})
        EXPECT_EQ(energyText(s.gDKEnergy[i]), " | |0") << i;
    // The blank entries are left out, so an item's position no longer gives the energy number; the
    // third part carries it. For SP1 that is 5, not its stress of 8.
    EXPECT_EQ(EnergyComboItems(s),
              QStringList({"   ;Undefined;0", "REC;Warm-up/Recovery;1", "EN1;Aerobic;2", "SP1;Lactate;5"}));

    m_db->execute(QStringLiteral("DELETE FROM Energy"));
    gLoadDKEnergyArray(*m_db, s);
    EXPECT_EQ(EnergyComboItems(s), QStringList({"   ;Undefined;0"}));
}

TEST_F(WorkoutCodeListsTest, CategoriesAndTheirPlaceholders) {
    Session& s = session();
    gLoadDKWorkStrokeArray(*m_db, s);
    // Only the stroke list has a placeholder; an empty work table adds no entry. Free stays until
    // StrokeCategory has rows of its own.
    EXPECT_EQ(categoryTexts(s), QStringList({"FR|Free|2"}));

    category("WorkCategory", "S", "Swim");
    category("WorkCategory", "K", "Kick");
    gLoadDKWorkStrokeArray(*m_db, s);
    // Work entries, of kind 1, come before strokes, of kind 2. Within a kind the abbreviation
    // decides, so K precedes S although it was inserted later.
    EXPECT_EQ(categoryTexts(s), QStringList({"K|Kick|1", "S|Swim|1", "FR|Free|2"}));
    EXPECT_EQ(CategoryComboItems(s, 2), QStringList({"FR;Free"}));

    category("StrokeCategory", "FL", "Fly");
    category("StrokeCategory", "BK", "Back");
    gLoadDKWorkStrokeArray(*m_db, s);
    EXPECT_EQ(categoryTexts(s), QStringList({"K|Kick|1", "S|Swim|1", "BK|Back|2", "FL|Fly|2"}));
    EXPECT_EQ(CategoryComboItems(s, 1), QStringList({"K;Kick", "S;Swim"}));
    EXPECT_EQ(CategoryComboItems(s, 2), QStringList({"BK;Back", "FL;Fly"}));
}

TEST_F(WorkoutCodeListsTest, SetDescriptions) {
    Session& s = session();
    gLoadDKSetDescArray(*m_db, s);
    // Freestyle stands in for an empty table and is gone once there are real descriptions, which
    // come sorted by name.
    EXPECT_EQ(SetDescComboItems(s), QStringList({"Freestyle"}));
    for (const char* name : {"Kick", "Drill"})
        m_db->execute(QStringLiteral("INSERT INTO SetDescriptions (set_name) VALUES (?)"), {QString::fromLatin1(name)});
    gLoadDKSetDescArray(*m_db, s);
    EXPECT_EQ(s.gDKSetDesc, QStringList({"Drill", "Kick"}));
}

TEST_F(WorkoutCodeListsTest, MissingTableGoesToTheErrorHandler) {
    m_db->dropTable(QStringLiteral("Energy"));
    Session& s = session();
    // The loader does not let the error out. It records its own name, shows a message and still
    // leaves ten entries with Undefined first, so that code indexing the list keeps working.
    gLoadDKEnergyArray(*m_db, s);
    EXPECT_EQ(s.gErrSource, "basUtil.gLoadDKEnergyArray");
    ASSERT_EQ(s.gDKEnergy.size(), 10);
    EXPECT_EQ(s.gDKEnergy[0].name, "Undefined ");
    EXPECT_FALSE(script().messages().isEmpty());
}

TEST_F(WorkoutCodeListsTest, GroupsFromTheSwimmers) {
    Session& s = session();
    XArrayObject list;
    gLoadDKUsers(*m_db, s, 5, list);
    // Without swimmers the grid gets one Generic row, while the session list gets code "0" named
    // Unknown.
    ASSERT_EQ(list.upperBound(XArray::Rows), 1);
    EXPECT_EQ(list.value(1, 0).toBool(), false);
    EXPECT_EQ(list.value(1, 1).toString(), "---");
    EXPECT_EQ(list.value(1, 2).toString(), "Generic");
    ASSERT_EQ(s.gDKUsers.size(), 1);
    EXPECT_EQ(s.gDKUsers[0].code, "0");
    EXPECT_EQ(s.gDKUsers[0].name, "Unknown");
    EXPECT_EQ(s.gDKUsers[0].kind, 5);

    // The three rows cover the choice of name: Pref is trimmed and replaces both First and
    // Initial, a blank or NULL Pref falls back to First, and a NULL Initial leaves no double
    // space.
    m_db->execute(QStringLiteral("INSERT INTO ATHLETE (Athlete, Pref, First, Initial, Last) VALUES "
                                 "(4, ' P1 ', 'F1', 'I', 'L1'), (9, '  ', 'F2', NULL, 'L2'), (2, NULL, 'F3', 'J', 'L3')"));
    gLoadDKUsers(*m_db, s, 5, list);
    ASSERT_EQ(list.upperBound(XArray::Rows), 3);
    QStringList got;
    for (int i = 1; i <= 3; ++i)
        got << list.value(i, 1).toString() + QLatin1Char('|') + list.value(i, 2).toString();
    got.sort();
    EXPECT_EQ(got, QStringList({"2|F3 J L3", "4|P1 L1", "9|F2 L2"}));
    // Three swimmers and one further entry: the session list has one more than the grid.
    ASSERT_EQ(s.gDKUsers.size(), 4);
    EXPECT_EQ(DKUserName(s, list.value(1, 1).toString(), 5), list.value(1, 2).toString());
    // The name for an unknown code depends on the kind: 5 gives Generic, 6 gives Undefined.
    EXPECT_EQ(DKUserName(s, "77", 5), "Generic");
    EXPECT_EQ(DKUserName(s, "77", 6), "Undefined");
}

} // namespace
