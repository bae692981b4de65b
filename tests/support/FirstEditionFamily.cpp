/*
 * Builds first-edition family databases in memory as table definitions plus rows of plain values,
 * and can write them into a database or hand out the family list as maps. The tbl functions give
 * empty tables, swimmerTables puts a swimmer's seven in a fixed order, and the two family builders
 * fill them by position. Values are matched to fields by their place alone, so a field added,
 * removed or moved in a definition means changing the rows that fill it. No random values or
 * current dates are used, so the same call gives the same data.
 */
#include "support/FirstEditionFamily.h"

#include "platform/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace kvr::test {

namespace {

using db::FieldType;

db::FieldDef text(const char* name, int size) { return db::textField(QString::fromLatin1(name), size, true); }
db::FieldDef memo(const char* name) {
    db::FieldDef f = db::field(QString::fromLatin1(name), FieldType::Memo);
    f.allowZeroLength = true;
    return f;
}
db::FieldDef of(const char* name, FieldType type) { return db::field(QString::fromLatin1(name), type); }

// The index name is the fixture's own and need not match a field. A primary key is passed as
// primary and unique both, since neither flag is derived from the other.
db::IndexDef index(const char* name, std::initializer_list<const char*> fields, bool primary, bool unique) {
    db::IndexDef def;
    def.name = QString::fromLatin1(name);
    def.primary = primary;
    def.unique = unique;
    for (const char* f : fields) def.fields.append({QString::fromLatin1(f), false});
    return def;
}

// An invalid QVariant, used for cells that hold nothing, as opposed to 0 or an empty text.
const QVariant Null;

// Wrapped in a QVariant to sit in a row directly; code that counts days from it has to call
// toDate() first.
QVariant d(int y, int m, int day) { return QDate(y, m, day); }
// A time of day as the old engine keeps it: on its zero day.
QVariant t(int h, int m) { return QDateTime(QDate(1899, 12, 30), QTime(h, m)); }

// Twenty fields: the name, the month and nine start and end pairs. StartSwim and EndSwim stand at
// positions 14 and 15, which namesRow relies on.
JetFixtureTable tblNames() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("TBLNAMES");
    t.def.fields = {text("Name", 30), of("StartMonth", FieldType::Integer)};
    for (const char* f : {"StartHealth", "EndHealth", "StartMeeting", "EndMeeting", "StartNote", "EndNote",
                          "StartVacation", "EndVacation", "StartGoal", "EndGoal", "StartMeet", "EndMeet", "StartSwim",
                          "EndSwim", "StartDry", "EndDry", "StartTimeDay", "EndTimeDay"})
        t.def.fields << of(f, FieldType::Date);
    return t;
}

// A family list row: name, start month, then the health and swim hours; the rest empty.
QVariantList namesRow(const QString& name, int startMonth, int healthHour, int swimHour) {
    QVariantList row = {name, startMonth, ::kvr::test::t(healthHour, 0), ::kvr::test::t(healthHour, 30)};
    while (row.size() < 14) row << Null;
    // Positions 14 and 15 are StartSwim and EndSwim, reached by the padding above. With healthHour
    // 6 and swimHour 15 the row holds 6:00 to 6:30 for health and 15:00 to 17:00 for swimming. The
    // end is two hours later, so swimHour must stay below 22 to give a valid time.
    row << ::kvr::test::t(swimHour, 0) << ::kvr::test::t(swimHour + 2, 0);
    while (row.size() < 20) row << Null;
    return row;
}

// Thirty-one fields, the number bio pads its rows to. There is no index here, and the fixtures put
// a single row in this table.
JetFixtureTable tblBio() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("tblBIO");
    t.def.fields = {text("L_Name", 20),      text("F_Name", 15),       text("M_Name", 15),
                    of("Sex", FieldType::Integer), of("B_Date", FieldType::Date), text("Add_Street", 30),
                    text("Add_City", 20),    text("Add_State", 15),    text("Add_ZIP", 10),
                    text("Phone", 14),       text("HighSchool", 30),   text("HS_Address", 30),
                    text("HS_City", 20),     text("HS_State", 15),     text("HS_ZIP", 10),
                    text("HS_Grad", 4),      text("HS_GPA", 4),        text("HS_COACH", 30),
                    memo("Comments"),        text("OTHER_TEAM", 30),   text("OTHER_COACH", 30),
                    text("OTHER_PHONE", 14), text("PTEST1", 8),        text("PTEST1SCORE1", 8),
                    text("PTEST1SCORE2", 8), text("TEST1SCORE1", 6),   text("TEST1SCORE2", 6),
                    text("PTEST2SCORE1", 8), text("PTEST2SCORE2", 8),  text("TEST2SCORE1", 6),
                    text("TEST2SCORE2", 6)};
    return t;
}

// MeetID is unique only inside one swimmer's database. Number 2500 is one meet in KVR1 and a
// different one in KVR3.
JetFixtureTable tblMeets() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("tblMeets");
    t.def.fields = {of("MeetID", FieldType::Long), text("MeetName", 40), of("StartDate", FieldType::Date),
                    of("EndDate", FieldType::Date), text("Course", 1), of("CHAMPIONSHIP", FieldType::Boolean)};
    t.def.indexes = {index("PrimaryKey", {"MeetID"}, true, true)};
    return t;
}

// RESULTID alone is the key, and the index on MeetID allows repeats. Nothing in the definition
// ties MeetID to tblMeets, so rows may name a meet that does not exist. DistanceCode is a Byte,
// which holds 0 to 255; the 250 used in KVR3 still fits.
JetFixtureTable tblResults() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("tblResults");
    t.def.fields = {of("MeetID", FieldType::Long),      of("RESULTID", FieldType::Long),
                    of("LongTime", FieldType::Long),    of("DistanceCode", FieldType::Byte),
                    of("Stroke", FieldType::Byte),      of("Place", FieldType::Integer),
                    text("Prelim", 1),                  of("Relay", FieldType::Boolean)};
    t.def.indexes = {index("PrimaryKey", {"RESULTID"}, true, true), index("Event", {"MeetID"}, false, false)};
    return t;
}

// SplitID holds the RESULTID of the result the split belongs to. A result may have several splits,
// but SplitIndex must differ between them.
JetFixtureTable tblSplits() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("tblSplits");
    t.def.fields = {of("SplitID", FieldType::Long), of("SplitIndex", FieldType::Byte), of("Split", FieldType::Long)};
    t.def.indexes = {index("PrimaryKey", {"SplitID", "SplitIndex"}, true, true),
                     index("SPLITID", {"SplitID"}, false, false), index("index", {"SplitIndex"}, false, false)};
    return t;
}

// No key and no index: a result could have several comments, and a comment may name a result
// number that is not there.
JetFixtureTable tblComments() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("tblComments");
    t.def.fields = {of("RESULTID", FieldType::Long), text("COMMENT", 50)};
    return t;
}

JetFixtureTable tblHealth() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("tblHealth");
    t.def.fields = {of("DATE", FieldType::Date),        of("HR", FieldType::Integer),
                    of("SLEEP", FieldType::Integer),    of("WEIGHT", FieldType::Integer),
                    of("WELLNESS", FieldType::Integer), of("CALORIES", FieldType::Integer),
                    of("BODYFAT", FieldType::Integer),  of("ID", FieldType::Long)};
    return t;
}

// DATE carries the day, while STARTTIME and ENDTIME carry only a time of day on the zero day that
// t uses.
JetFixtureTable tblEvents() {
    JetFixtureTable t;
    t.def.name = QStringLiteral("tblEvents");
    t.def.fields = {of("DATE", FieldType::Date), of("STARTTIME", FieldType::Date), of("ENDTIME", FieldType::Date),
                    of("TYPE", FieldType::Integer), text("COMMENT", 80), of("ID", FieldType::Long)};
    return t;
}

// The seven tables of one swimmer's database, empty.
QList<JetFixtureTable> swimmerTables() {
    // The order here must be the order of the enum below, which is used to index this list. A swap
    // would put rows into another table's definition without a compile error.
    return {tblBio(), tblMeets(), tblResults(), tblSplits(), tblComments(), tblHealth(), tblEvents()};
}

// Left unscoped so that the names convert to int and serve directly as list positions, Bio being 0
// and Events 6.
enum { Bio, Meets, Results, Splits, Comments, Health, Events };

// Only the first five fields are given; the rest up to the 31 of tblBIO are Null. A caller that
// needs another field sets it afterwards by position.
QVariantList bio(const QVariant& last, const QVariant& first, const QVariant& middle, const QVariant& sex,
                 const QVariant& birth) {
    QVariantList row = {last, first, middle, sex, birth};
    while (row.size() < 31) row << Null;
    return row;
}

} // namespace

// Besides ordinary rows, the three databases hold odd ones on purpose: numbers repeated between
// databases, results without a meet, meets numbered 0 and -1, and a swimmer with little more than
// a last name. Tests may count on single rows and numbers, so look for their users before changing
// any.
FirstEditionFamilyData FirstEditionFamily() {
    FirstEditionFamilyData data;
    JetFixtureTable names = tblNames();
    // The family's own row comes first, then one row per swimmer in the order of data.swimmers.
    // The third name appears only here, since the KVR3 tblBIO row has no first name.
    names.rows = {namesRow(QStringLiteral("REED FAMILY"), 9, 6, 15), namesRow(QStringLiteral("Ann"), 8, 5, 16),
                  namesRow(QStringLiteral("Ben"), 7, 7, 17), namesRow(QStringLiteral("Cara"), 6, 8, 14)};
    data.family = {names};

    // KVR1: Ann Reed. Old numbers 2500 (meet) and 25000 (result) are where the second database's
    // 500 and 5000 would land under offsets; result 15000 is in every database.
    QList<JetFixtureTable> one = swimmerTables();
    // The one tblBIO row with its fields written out to the end, so that each column has something
    // to carry over but the last, which is an empty text. The two state fields differ in form,
    // Illinois in one and IL in the other.
    one[Bio].rows = {{QStringLiteral("Reed"),        QStringLiteral("Ann"),          QStringLiteral("Marie"), 1,
                      d(1990, 3, 15),                QStringLiteral("12 Oak Lane"), QStringLiteral("Springfield"),
                      QStringLiteral("Illinois"),    QStringLiteral("62701"),       QStringLiteral("217-555-0101"),
                      QStringLiteral("Central High"), QStringLiteral("1 School Rd"), QStringLiteral("Springfield"),
                      QStringLiteral("IL"),          QStringLiteral("62702"),       QStringLiteral("2008"),
                      QStringLiteral("3.5"),         QStringLiteral("Coach Kim"),   QStringLiteral("Strong kicker"),
                      QStringLiteral("Sharks"),      QStringLiteral("Lee"),         QStringLiteral("217-555-0199"),
                      QStringLiteral("SAT"),         QStringLiteral("Verbal"),      QStringLiteral("Math"),
                      QStringLiteral("610"),         QStringLiteral("640"),         QStringLiteral("ACT"),
                      QStringLiteral("PSAT"),        QStringLiteral("27"),          QString()}};
    one[Meets].rows = {
        {2500, QStringLiteral("Spring Open"), d(2000, 3, 14), d(2000, 3, 15), QStringLiteral("Y"), true},
        {3, QStringLiteral("Summer Long Course"), d(2000, 7, 15), d(2000, 7, 16), QStringLiteral("L"), false},
        {7, QStringLiteral("Goals"), d(1990, 1, 1), d(1990, 1, 1), QStringLiteral("Y"), false},
        {0, QStringLiteral("Junk Meet"), d(2000, 1, 1), d(2000, 1, 1), QStringLiteral("Y"), false},
    };
    // MeetID, RESULTID, LongTime, DistanceCode, Stroke, Place, Prelim, Relay
    one[Results].rows = {
        {2500, 15000, 6000, 3, 1, 2, QStringLiteral("F"), false},
        {2500, 15001, 6000, 3, 1, 1, QStringLiteral("P"), false},
        {2500, 25000, 6100, 3, 1, 400, QStringLiteral("F"), false},
        {3, 11, 6500, 3, 1, 0, QStringLiteral("F"), true},
        {3, 12, 6400, 3, 1, 3, QStringLiteral("S"), true},
        {7, 13, 5900, 3, 1, 666, QStringLiteral("F"), false},
        {2500, 14, 15000, 5, 2, 444, QStringLiteral("F"), false},
        {2500, 16, 3100, 2, 4, 333, QStringLiteral("F"), false},
        {3, 18, 3000, 2, 3, 332, QStringLiteral("F"), false},
        {99, 19, 7000, 3, 1, 1, QStringLiteral("F"), false},
        {0, 20, 7000, 3, 1, 1, QStringLiteral("F"), false},
        {3, 21, 1000, 11, 2, 5, QStringLiteral("F"), false},
    };
    // Result 15001 has a single split, at index 3, with none before it. Result 19 has a split
    // although its meet, 99, is not in tblMeets.
    one[Splits].rows = {{15000, 0, 3000}, {15000, 1, 6000}, {15001, 3, 6000},
                        {11, 0, 3100},    {11, 1, 6500},    {19, 0, 3400}};
    // Number 0 belongs to no result in this database, so the second comment has nothing to hang
    // on.
    one[Comments].rows = {{15000, QStringLiteral("Felt strong")},
                          {0, QStringLiteral("No result")},
                          {11, QStringLiteral("Great relay start")}};
    one[Health].rows = {{d(2000, 3, 1), 60, 8, 120, 4, 2000, 18, 1}};
    // The third row has a Null TYPE, to be told apart from a type of 0. IDs start at 1 again in
    // the other databases that have calendar rows.
    one[Events].rows = {{d(2000, 3, 1), t(6, 0), t(6, 30), 6, QStringLiteral("Health"), 1},
                        {d(2000, 3, 14), t(7, 0), t(12, 0), 2, QStringLiteral("Spring Open"), 2},
                        {d(2000, 3, 20), t(16, 0), t(18, 0), Null, QStringLiteral("No type"), 3},
                        {d(2000, 3, 21), t(16, 0), t(18, 0), 1, QStringLiteral("Practice"), 4}};

    // KVR2: Ben Reed. His Spring Open is Ann's (case and blanks aside); Harbor Invite shares its
    // first day with Ann's long-course meet under another name.
    QList<JetFixtureTable> two = swimmerTables();
    two[Bio].rows = {bio(QStringLiteral("Reed"), QStringLiteral("Ben"), Null, 0, d(1992, 6, 1))};
    // Position 7 is Add_State, counting L_Name as 0. bio left it Null.
    two[Bio].rows[0][7] = QStringLiteral("TX");
    // The first meet has the dates and course of KVR1's Spring Open, but its CHAMPIONSHIP is false
    // where the other is true, so joining the two has to settle on one value.
    two[Meets].rows = {
        {500, QStringLiteral(" spring OPEN "), d(2000, 3, 14), d(2000, 3, 15), QStringLiteral("Y"), false},
        {501, QStringLiteral("City Champs"), d(2000, 5, 1), d(2000, 5, 2), QStringLiteral("S"), true},
        {502, QStringLiteral("Harbor Invite"), d(2000, 7, 15), d(2000, 7, 15), QStringLiteral("L"), false},
        {-1, QStringLiteral("Negative"), d(2000, 8, 1), d(2000, 8, 1), QStringLiteral("Y"), false},
    };
    two[Results].rows = {
        {500, 15000, 6200, 3, 1, 1, QStringLiteral("F"), false},
        {501, 5000, 3000, 2, 1, 1, QStringLiteral("F"), false},
        {502, 5001, 12000, 4, 5, 2, QStringLiteral("F"), false},
        {502, 5002, 3500, 2, 2, 1, QStringLiteral("F"), false},
        {-1, 30, 3000, 2, 1, 1, QStringLiteral("F"), false},
    };
    // Result 15000 with index 0 is also a split key in KVR1, there for a different swimmer's
    // result.
    two[Splits].rows = {{15000, 0, 3000}, {5001, 0, 6000}, {5001, 1, 12000}};
    two[Comments].rows = {{15000, QStringLiteral("Second swimmer's comment")}};
    two[Health].rows = {{d(2000, 4, 1), 70, 7, 150, 3, 2500, 15, 1}};
    two[Events].rows = {{d(2000, 4, 1), t(7, 0), t(7, 30), 6, QStringLiteral("Health"), 1},
                        {d(2000, 4, 2), t(19, 0), t(20, 0), 3, QStringLiteral("Meeting"), 2}};

    // KVR3: Stone, no first name, sex or birth date. Meet 2500 again; a 25 and a 250 free in one
    // meet would share an event number.
    QList<JetFixtureTable> three = swimmerTables();
    // Everything but the last name is Null, sex included, which is not the same as the 0 in KVR2.
    three[Bio].rows = {bio(QStringLiteral("Stone"), Null, Null, Null, Null)};
    three[Meets].rows = {
        {1, QStringLiteral("Fall Classic"), d(2001, 10, 10), d(2001, 10, 11), QStringLiteral("S"), false},
        {2500, QStringLiteral("Winter Meet"), d(2001, 12, 1), d(2001, 12, 1), QStringLiteral("Y"), false},
    };
    // Codes 1 and 250 with the same stroke sit in one meet, and code 0 occurs as well. This
    // swimmer's splits, health and calendar tables stay empty.
    three[Results].rows = {
        {1, 1, 11000, 0, 2, 1, QStringLiteral("F"), false},
        {1, 2, 20000, 4, 1, 1, QStringLiteral("F"), false},
        {1, 3, 1500, 1, 1, 2, QStringLiteral("F"), false},
        {1, 4, 17000, 250, 1, 1, QStringLiteral("F"), false},
        {2500, 15000, 5800, 3, 1, 1, QStringLiteral("F"), false},
    };
    three[Comments].rows = {{2, QStringLiteral("Fast turn")}};

    data.swimmers = {one, two, three};
    return data;
}

// Rows are computed from counters, so size is the only thing that varies. With no swimmers only
// the family row remains; with resultsPerSwimmer 0 each swimmer still gets one meet and the health
// and calendar rows.
FirstEditionFamilyData LargeFirstEditionFamily(int swimmers, int resultsPerSwimmer) {
    FirstEditionFamilyData data;
    JetFixtureTable names = tblNames();
    names.rows << namesRow(QStringLiteral("LARGE FAMILY"), 9, 6, 15);
    for (int n = 1; n <= swimmers; ++n) names.rows << namesRow(QStringLiteral("Swimmer %1").arg(n), 9, 6, 15);
    data.family = {names};
    for (int n = 1; n <= swimmers; ++n) {
        QList<JetFixtureTable> tables = swimmerTables();
        // Sex alternates between 1 and 0. Swimmer 1 is born on 10 February 1989 and swimmer 12 on
        // 10 January 2000; day 10 exists in every month the remainder can give.
        tables[Bio].rows = {bio(QStringLiteral("Large"), QStringLiteral("Swimmer %1").arg(n), Null, n % 2,
                                d(1988 + n, 1 + n % 12, 10))};
        // One meet for every 20 results: 200 results give 10 meets, 15 give 1. The lower bound of
        // 1 also keeps the remainder by meets in the result loop from dividing by zero.
        const int meets = std::max(1, resultsPerSwimmer / 20);
        // Meets are a week apart and last two days, meet 1 starting on 8 January 1998 with course
        // S. Names, dates and courses do not depend on the swimmer, so the databases share their
        // meets.
        for (int m = 1; m <= meets; ++m)
            tables[Meets].rows << QVariantList{m, QStringLiteral("Meet %1").arg(m), d(1998, 1, 1).toDate().addDays(7 * m),
                                               d(1998, 1, 1).toDate().addDays(7 * m + 1),
                                               QStringLiteral("YSL").mid(m % 3, 1), m % 5 == 0};
        for (int r = 1; r <= resultsPerSwimmer; ++r) {
            // Deals the results out in turn, always to a meet made above: with 10 meets, result 10
            // goes to meet 10 and result 11 to meet 1 again.
            const int meet = 1 + (r - 1) % meets;
            // Codes run from 1 to 10 and strokes from 1 to 5. Both follow from the last digit of
            // r, so only ten pairs of code and stroke occur.
            const int code = 1 + r % 10;
            const int stroke = 1 + r % 5;
            // The added part stays below 900 and the codes are 2500 apart, so times of different
            // codes do not overlap. Result 25 has code 6 and gets 15000 + 925 % 900 = 15025.
            const int time = 2500 * code + (r * 37) % 900;
            tables[Results].rows << QVariantList{meet, r, time, code, stroke, r % 9, QStringLiteral("F"), r % 17 == 0};
            // The first split is half the time, rounded down, and the second is the full time:
            // 5037 gives 2518 and 5037.
            tables[Splits].rows << QVariantList{r, 0, time / 2} << QVariantList{r, 1, time};
            if (r % 10 == 0) tables[Comments].rows << QVariantList{r, QStringLiteral("Comment %1").arg(r)};
        }
        // Thirty days from 2 to 31 January 1999, whatever the number of results, with h as the ID
        // in both tables.
        for (int h = 1; h <= 30; ++h) {
            tables[Health].rows << QVariantList{d(1999, 1, 1).toDate().addDays(h), 60, 8, 120, 4, 2000, 18, h};
            tables[Events].rows << QVariantList{d(1999, 1, 1).toDate().addDays(h), t(6, 0), t(6, 30), 6,
                                                QStringLiteral("Health"), h};
        }
        data.swimmers << tables;
    }
    return data;
}

// Expects a database that does not have these tables yet. One transaction spans them all, so a
// large family does not cost a commit per row, and the commit comes only after the last row.
void WriteFixtureToDatabase(const QList<JetFixtureTable>& tables, db::Database& database) {
    db::Transaction transaction(database);
    for (const JetFixtureTable& table : tables) {
        database.createTable(table.def);
        QStringList columns, marks;
        for (const db::FieldDef& f : table.def.fields) {
            columns << QLatin1Char('"') + f.name + QLatin1Char('"');
            // One mark per field, so a row needs a value for every field in definition order. This
            // is why namesRow and bio pad their rows with Null.
            marks << QStringLiteral("?");
        }
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                .arg(table.def.name, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        for (const QVariantList& row : table.rows) database.execute(sql, row);
    }
    transaction.commit();
}

// Other tables in the list are skipped, and the table name is compared without regard to case.
// Keys are upper case because QVariantMap lookups are case-sensitive: StartSwim is found as
// STARTSWIM.
QList<QVariantMap> FamilyRows(const QList<JetFixtureTable>& family) {
    QList<QVariantMap> rows;
    for (const JetFixtureTable& table : family) {
        if (table.def.name.compare(QLatin1String("TBLNAMES"), Qt::CaseInsensitive) != 0) continue;
        for (const QVariantList& values : table.rows) {
            QVariantMap row;
            // Stops at the shorter of fields and values. A field without a value gets no key at
            // all, while one set to Null has a key with an invalid value.
            for (int i = 0; i < table.def.fields.size() && i < values.size(); ++i)
                row.insert(table.def.fields[i].name.toUpper(), values[i]);
            rows << row;
        }
    }
    return rows;
}

} // namespace kvr::test
