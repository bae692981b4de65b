/*
 * Turns the handheld's table descriptions into empty databases and stored numbers into the short
 * texts their columns hold. One index links the parts: StagingBaseNames gives the file name at
 * that position, StagingLayout gives the table for it, and CreateStagingDatabase joins the two.
 * The import database has four tables in one file and shares the event, time and split layouts
 * with the staging side. Old files must be gone before a database is created. The text functions
 * keep no state and work on plain integers, with times counted in hundredths of a second.
 */
#include "core/handheld/HandheldTables.h"

#include "platform/base/Error.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

namespace kvr::handheld {

namespace {

// One column of a layout list. Zero is taken as the Yes/No mark, so a text column needs a width
// above zero.
struct Field {
    const char* name;
    int width; // 0: Yes/No
};

// Builds the table definition column by column, so the order of the list becomes the order of the
// columns. allowZeroLength reaches the text columns only; a Yes/No column ignores it.
db::TableDef layout(const QString& table, std::initializer_list<Field> fields, bool allowZeroLength) {
    db::TableDef t;
    t.name = table;
    for (const Field& f : fields) {
        if (f.width == 0)
            t.fields.append(db::field(QString::fromLatin1(f.name), db::FieldType::Boolean));
        else
            t.fields.append(db::textField(QString::fromLatin1(f.name), f.width, allowZeroLength));
    }
    return t;
}

// Pads to at least two digits but cuts nothing: 7 gives "07". The callers pass remainders already
// below 100.
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

const QStringList& StagingFileNames() {
    // Built once from the base names, so both lists keep the same positions.
    static const QStringList names = [] {
        QStringList list;
        for (const QString& base : StagingBaseNames()) list << base + QStringLiteral(".MDB");
        return list;
    }();
    return names;
}

const QStringList& StagingBaseNames() {
    // The order is a contract with StagingIndex: moving a name here would put one table's layout
    // into another table's file.
    static const QStringList names = {
        QStringLiteral("KVRATHLT"), QStringLiteral("KVRMEET"),  QStringLiteral("KVRTIMES"),
        QStringLiteral("KVRBEST"),  QStringLiteral("KVREVENT"), QStringLiteral("KVRHIST"),
        QStringLiteral("KVRHISTM"), QStringLiteral("KVRHISTS"), QStringLiteral("KVRBESTS"),
        QStringLiteral("KVRBESTM"), QStringLiteral("KVRAGEG")};
    return names;
}

db::TableDef AthletesLayout(const QString& table, bool allowZeroLength) {
    return layout(table,
                  {{"ATHLETEID", 6},  {"LASTNAME", 20},   {"FIRSTNAME", 20},  {"PREFERNAME", 20}, {"SHOWNAME", 30},
                   {"BIRTHDATE", 10}, {"AGE", 2},         {"SEX", 1},         {"TEAMCODE", 5},    {"GROUP", 3},
                   {"SUBGROUP", 3},   {"SCHOOLYR", 3},    {"CUSTOM1", 50},    {"CUSTOM2", 50},    {"CUSTOM3", 50},
                   {"CONTNAME", 30},  {"CONTADDR1", 30},  {"CONTCITY", 20},   {"CONTSTATE", 3},   {"CONTPOSTAL", 10},
                   {"CONTDPHONE", 20}, {"CONTEPHONE", 20}, {"CONTFAX", 20},   {"CONTEMAIL", 30},  {"MEDDOCNAME", 30},
                   {"MEDDOCPHON", 20}, {"MEDEMNAME", 30}, {"MEDEMPHONE", 20}, {"MEDEMINFO", 150}, {"MEDICATION", 150}},
                  allowZeroLength);
}

db::TableDef MeetsLayout() {
    return layout(StagingTable(),
                  {{"MEETID", 6}, {"MEETNAME", 30}, {"MEETDATE", 10}, {"COURSE", 1}, {"MEETIDTM", 6}, {"SOURCE", 1}},
                  true);
}

// Serves both the staging times and RESULTS of the import database, so a column changed here
// changes in both. CHOSEN has width 0 and so becomes the Yes/No column.
db::TableDef TimesLayout(const QString& table) {
    return layout(table,
                  {{"ATHLETEID", 6}, {"STROKE", 6}, {"STROKECODE", 1}, {"DISTANCE", 5}, {"COURSE", 1}, {"SWIM", 1},
                   {"RESULTID", 6}, {"SWIMTIME", 8}, {"ENTRYTIME", 8}, {"PLACE", 3}, {"POINTS", 3}, {"DQ", 2},
                   {"AGE", 2}, {"SEX", 1}, {"EVENTNUM", 4}, {"CHOSEN", 0}, {"TIMED", 1}},
                  true);
}

db::TableDef BestLayout() {
    return layout(StagingTable(),
                  {{"ATHLETEID", 6}, {"STROKE", 6}, {"STROKECODE", 1}, {"DISTANCE", 5}, {"COURSE", 1},
                   {"SWIMDATE", 10}, {"MEET", 6}, {"SWIMTIME", 8}, {"AGE", 2}},
                  false);
}

// The staging table is made with allowZeroLength off and EVENTS of the import database with it on;
// the columns are the same. SplitsLayout is shared in the same way.
db::TableDef EventsLayout(const QString& table, bool allowZeroLength) {
    return layout(table,
                  {{"MEETID", 6}, {"EVENTID", 6}, {"EVENTNUM", 4}, {"STROKE", 6}, {"STROKECODE", 1},
                   {"DISTANCE", 5}, {"AGEGROUP", 10}, {"SEX", 1}},
                  allowZeroLength);
}

db::TableDef HistoryLayout() {
    return layout(StagingTable(),
                  {{"ATHLETEID", 6}, {"MEETID", 6}, {"STROKE", 6}, {"STROKECODE", 1}, {"DISTANCE", 5},
                   {"COURSE", 1}, {"SWIM", 1}, {"SWIMTIME", 8}, {"PLACE", 3}, {"POINTS", 3}, {"DQ", 2},
                   {"AGE", 2}, {"SEX", 1}, {"SWIMDATE", 10}, {"RESULTID", 6}},
                  true);
}

db::TableDef SplitsLayout(const QString& table, bool allowZeroLength) {
    return layout(table, {{"RESULTID", 6}, {"SPLITNUM", 4}, {"SPLITTIME", 8}, {"SPLITLAP", 8}, {"MEETID", 6}},
                  allowZeroLength);
}

db::TableDef BestSplitsLayout() {
    return layout(StagingTable(),
                  {{"ATHLETEID", 6}, {"STROKECODE", 1}, {"DISTANCE", 5}, {"COURSE", 1}, {"SPLITNUM", 4},
                   {"SPLITTIME", 8}, {"SPLITLAP", 8}},
                  false);
}

db::TableDef AgeGroupsLayout() {
    return layout(StagingTable(), {{"AGELO", 3}, {"AGEHI", 3}, {"AGEDESC", 6}}, false);
}

// Three indexes share the meet layout, since those files differ only in name. Any value outside
// the list, kStagingCount included, throws.
db::TableDef StagingLayout(int index) {
    switch (index) {
    case kAthletes: return AthletesLayout(StagingTable(), true);
    case kEntryMeet:
    case kHistoryMeets:
    case kBestMeets: return MeetsLayout();
    case kTimes: return TimesLayout(StagingTable());
    case kBest: return BestLayout();
    case kEvents: return EventsLayout(StagingTable(), false);
    case kHistory: return HistoryLayout();
    case kHistorySplits: return SplitsLayout(StagingTable(), false);
    case kBestSplits: return BestSplitsLayout();
    case kAgeGroups: return AgeGroupsLayout();
    default: throw Error(5, QStringLiteral("Invalid procedure call or argument"));
    }
}

std::shared_ptr<db::Database> CreateStagingDatabase(const QString& folder, int index) {
    // Fetched before the file is created, so a bad index throws without leaving an empty database
    // behind and before the name list is read at that position.
    const db::TableDef def = StagingLayout(index);
    auto database = db::Database::create(QDir(folder).filePath(StagingFileNames().at(index)));
    database->createTable(def);
    return database;
}

// Touches only the listed names, so other files in the folder stay. Call it before
// CreateStagingDatabase, which does not replace a file.
void DeleteStagingFiles(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : StagingFileNames())
        if (dir.exists(name)) QFile::remove(dir.filePath(name));
}

std::shared_ptr<db::Database> CreateImportDatabase(const QString& path) {
    auto database = db::Database::create(path);
    // A short form of the swimmer table with just three columns, in the same widths as in
    // AthletesLayout.
    db::TableDef athletes;
    athletes.name = QStringLiteral("ATHLETES");
    athletes.fields = {db::textField(QStringLiteral("ATHLETEID"), 6, true),
                       db::textField(QStringLiteral("SHOWNAME"), 30, true),
                       db::textField(QStringLiteral("SEX"), 1, true)};
    database->createTable(athletes);
    database->createTable(EventsLayout(QStringLiteral("EVENTS"), true));
    database->createTable(TimesLayout(QStringLiteral("RESULTS")));
    database->createTable(SplitsLayout(QStringLiteral("SPLITS"), true));
    return database;
}

// Stroke 5 has no case of its own; it falls to the default with every other number.
QString StrokeWord(int stroke) {
    switch (stroke) {
    case 1: return QStringLiteral("Free");
    case 2: return QStringLiteral("Back");
    case 3: return QStringLiteral("Breast");
    case 4: return QStringLiteral("Fly");
    default: return QStringLiteral("IM");
    }
}

// rightJustified only pads, so right(5) is what holds the width: 50 gives three blanks and "50",
// while 123456 would keep "23456".
QString DistanceText(int distance) { return QString::number(distance).rightJustified(5, QLatin1Char(' ')).right(5); }

// A minute is 6000 hundredths. 6543 leaves 543 after the minute, which splits into 05 and 43,
// giving "1:05.43"; 905 stays under a minute and gives "09.05".
QString BestTimeText(qint32 score) {
    const QString seconds = twoDigits((score % 6000) / 100) + QLatin1Char('.') + twoDigits(score % 100);
    if (score < 6000) return seconds;
    return QString::number(score / 6000) + QLatin1Char(':') + seconds;
}

// Same arithmetic as BestTimeText, but padded to eight characters, the width of SWIMTIME: three
// blanks stand in for the minutes and colon, and 6543 becomes " 1:05.43".
QString HistoryTimeText(qint32 score) {
    const QString seconds = twoDigits((score % 6000) / 100) + QLatin1Char('.') + twoDigits(score % 100);
    if (score < 6000) return QStringLiteral("   ") + seconds;
    return QString::number(score / 6000).rightJustified(2, QLatin1Char(' ')).right(2) + QLatin1Char(':') + seconds;
}

// Codes without a word, 0 and 4 among them, give an empty text.
QString StatusWord(int nt) {
    switch (nt) {
    case 1: return QStringLiteral("SC");
    case 2: return QStringLiteral("NS");
    case 3: return QStringLiteral("DN");
    case 5: return QStringLiteral("DQ");
    default: return {};
    }
}

// Fills the four characters of EVENTNUM: three for the number, one for the letter or a blank.
// Longer numbers keep their last three digits, so 1234 gives "234".
QString EventNumberText(int number, const QString& letter) {
    return QString::number(number).rightJustified(3, QLatin1Char(' ')).right(3) +
           (letter.isEmpty() ? QStringLiteral(" ") : letter.left(1));
}

// The order of the tests matters: 99 is also below 100 and would otherwise read "99&U". Then 10
// gives "10&U", 1599 has 99 as its remainder and gives "15&O", and 910 splits into 9 and 10 for
// "9-10".
QString AgeGroupText(int loHi) {
    if (loHi == 99) return QStringLiteral("Open");
    if (loHi < 100) return QString::number(loHi) + QStringLiteral("&U");
    if (loHi % 100 == 99) return QString::number(loHi / 100) + QStringLiteral("&O");
    return QString::number(loHi / 100) + QLatin1Char('-') + QString::number(loHi % 100);
}

// Month, day and year are in fixed order without leading zeros, whatever the system's locale, so
// the text has at most ten characters for a four-digit year.
QString ShortDateText(const QDate& date) {
    if (!date.isValid()) return {};
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

} // namespace kvr::handheld
