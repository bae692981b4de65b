/*
 * Brings meet results back from the handheld into the main database. The .pdb files are copied
 * into a work folder, converted one by one to databases, checked for version, origin and meet, and
 * merged into one import database. GetPalmResults lists that database as rows; ImportRows then
 * writes the marked ones as results and reads their splits from the same import database, so it
 * must still be in the work folder. Ranking is a separate step after the import. The steps share
 * state only through the files in the work folder.
 */
#include "core/handheld/HandheldImport.h"

#include "core/app/basUtil.h"
#include "core/handheld/HandheldFiles.h"
#include "core/handheld/HandheldTables.h"
#include "core/meets/Events.h"
#include "core/results/Ranking.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvr::handheld {

namespace {

// Longest folder text SavePalmDirectory accepts, counted with the closing slash.
constexpr int kPalmDirWidth = 60;

QString workPath(const QString& work, const QString& name) { return QDir(work).filePath(name); }

// One converted database's SFTable rows as text, by upper-case field name.
QList<QHash<QString, QString>> readConverted(const QString& path) {
    // Rows come in rowid order, the order in which ConvertHandheldFile inserted them. Booleans are
    // put back to "1" and "0", since QVariant would spell them "true" and "false"; null becomes an
    // empty text.
    QList<QHash<QString, QString>> out;
    auto database = db::Database::open(path, db::OpenMode::Shared);
    db::RowSet rows = database->openRowSet(QStringLiteral("SELECT * FROM SFTable ORDER BY rowid"));
    const QStringList names = rows.fieldNames();
    for (; !rows.eof(); rows.moveNext()) {
        QHash<QString, QString> row;
        for (int i = 0; i < names.size(); ++i) {
            const QVariant v = rows.value(i);
            row.insert(names[i].toUpper(), v.typeId() == QMetaType::Bool ? (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"))
                                                                          : v.toString());
        }
        out << row;
    }
    database->close();
    return out;
}

// Appends rows of a converted table to a table of the import database: the target's fields that the
// converted table also has, every value bound; keep decides which rows go.
void copyInto(db::Database& target, const QString& table, const QList<QHash<QString, QString>>& rows,
              const std::function<bool(const QHash<QString, QString>&)>& keep = {}) {
    // The target table decides the field list. A field the converted row lacks is bound as empty
    // text, or as null when it is Boolean, and text longer than the field's size is cut to fit.
    const db::TableDef def = target.tableDef(table);
    QStringList names, marks;
    for (const db::FieldDef& f : def.fields) {
        names << QLatin1Char('"') + f.name + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(','), marks.join(','));
    for (const auto& row : rows) {
        if (keep && !keep(row)) continue;
        db::Params params;
        for (const db::FieldDef& f : def.fields) {
            const QString v = row.value(f.name.toUpper());
            if (f.type == db::FieldType::Boolean)
                params << (v.isEmpty() ? QVariant() : QVariant(v == QLatin1String("1")));
            else
                params << (f.size > 0 ? v.left(f.size) : v);
        }
        target.execute(sql, params);
    }
}


} // namespace

// ConvertToMDB pairs this list with ConvertedFileNames by position, so both must keep the same
// order and length: entry 1, the KVRTIMES file, becomes TIMES.MDB.
const QStringList& HandheldFileNames() {
    static const QStringList names = {
        QStringLiteral("ZRB051700_KVRMEET.pdb"),  QStringLiteral("ZRB051700_KVRTIMES.pdb"),
        QStringLiteral("ZRB051700_KVREVENT.pdb"), QStringLiteral("ZRB051700_KVRSPLIT.pdb"),
        QStringLiteral("ZRB051700_KVRATHLT.pdb"), QStringLiteral("ZRB051700_KVRADMIN.pdb"),
        QStringLiteral("ZRB051700_KVRCONTROL.pdb")};
    return names;
}

const QStringList& ConvertedFileNames() {
    static const QStringList names = {QStringLiteral("MEET.MDB"),   QStringLiteral("TIMES.MDB"),
                                      QStringLiteral("EVENTS.MDB"), QStringLiteral("SPLITS.MDB"),
                                      QStringLiteral("ATHLETES.MDB"), QStringLiteral("ADMIN.MDB"),
                                      QStringLiteral("CONTROLD.MDB")};
    return names;
}

QString OriginText() { return QStringLiteral("KVR-E Mobile (c) Orvane Software"); }

// Compares names in code so that a file is found whatever its letter case, also on a
// case-sensitive file system. The first match in name order wins; an empty or absent folder gives
// an empty text.
QString FindNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists()) return {};
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (info.fileName().compare(name, Qt::CaseInsensitive) == 0) return info.filePath();
    return {};
}

QString WithSeparator(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/'))) return folder;
    return folder + QLatin1Char('/');
}

// Looks exactly one level down: for each folder under root, in name order and without following
// links, it checks that folder's Backup for the marker file. The first hit is returned with a
// closing slash, and an empty text means none was found.
QString FindBackupFolder(const QString& root) {
    const QDir dir(root);
    if (root.isEmpty() || !dir.exists()) return {};
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name)) {
        const QString backup = QDir(sub.filePath()).filePath(QStringLiteral("Backup"));
        if (!FindNoCase(backup, MarkerFileName()).isEmpty()) return WithSeparator(backup);
    }
    return {};
}

QString GetSavedPalmDirectory(db::Database& database) {
    return database.scalar(QStringLiteral("SELECT PalmImportDir FROM OPTIONS LIMIT 1")).toString();
}

// The length is checked after the slash is added, so a 60-character folder without one is refused
// while a 59-character one fits. Nothing is written on refusal.
bool SavePalmDirectory(db::Database& database, const QString& folder) {
    const QString value = WithSeparator(folder);
    if (value.size() > kPalmDirWidth) return false;
    db::Transaction trans(database);
    // A database without its options row gets one.
    if (database.execute(QStringLiteral("UPDATE OPTIONS SET PalmImportDir=?"), {value}) == 0)
        database.execute(QStringLiteral("INSERT INTO OPTIONS (PalmImportDir) VALUES (?)"), {value});
    trans.commit();
    return true;
}

// Old .pdb files are cleared first, so a file absent from this backup cannot be taken from an
// earlier import. Only names with the expected prefix are copied, and the first failed copy ends
// the run with false, leaving the files copied so far.
bool CopyPalmFilesToRVDirectory(const QString& backupFolder, const QString& work) {
    QDir dir(work);
    if (!QDir().mkpath(work)) return false;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files))
        if (info.suffix().compare(QLatin1String("pdb"), Qt::CaseInsensitive) == 0) QFile::remove(info.filePath());
    const QDir from(backupFolder);
    for (const QFileInfo& info : from.entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        const QString name = info.fileName();
        if (!name.startsWith(QLatin1String("ZRB051700_KVR"), Qt::CaseInsensitive) ||
            !name.endsWith(QLatin1String(".pdb"), Qt::CaseInsensitive))
            continue;
        const QString target = dir.filePath(name);
        // QFile::copy does not overwrite, so an existing target has to go first.
        QFile::remove(target);
        if (!QFile::copy(info.filePath(), target)) return false;
    }
    return true;
}

// Returns the position of the first file that is missing or cannot be converted, or -1 when all
// succeeded. Position 0 is a failure too, so callers must test for a negative value. Each old
// database is removed before its source is looked for, so a failed file leaves no stale one
// behind.
int ConvertToMDB(const QString& work, QString* why) {
    for (int i = 0; i < HandheldFileNames().size(); ++i) {
        const QString mdb = workPath(work, ConvertedFileNames().at(i));
        QFile::remove(mdb);
        const QString pdb = FindNoCase(work, HandheldFileNames().at(i));
        QString reason = QStringLiteral("The file is missing.");
        if (pdb.isEmpty() || !ConvertHandheldFile(pdb, mdb, &reason)) {
            if (why) *why = reason;
            return i;
        }
    }
    return -1;
}

// Needs ADMIN.MDB from ConvertToMDB. Only the leading digits of the first row count, so "2.1"
// gives 2; no row or no leading digit gives 0.
int GetQuellinVersion(const QString& work) {
    const auto rows = readConverted(workPath(work, QStringLiteral("ADMIN.MDB")));
    if (rows.isEmpty()) return 0;
    return LeadingNumber(rows.first().value(QStringLiteral("VERSIONNUM")));
}

// Reads the first row of CONTROLD.MDB; the origin text may stand anywhere in the field but must
// match in letter case.
bool GetCopyRight(const QString& work) {
    const auto rows = readConverted(workPath(work, QStringLiteral("CONTROLD.MDB")));
    if (rows.isEmpty()) return false;
    return rows.first().value(QStringLiteral("COPYRIGHT")).contains(OriginText(), Qt::CaseSensitive);
}

// Starts from a new file on each call and fills the four tables in one transaction. It needs the
// converted databases, so it has to run after ConvertToMDB and before CleanUpMDBs.
void BuildImportDatabase(const QString& work) {
    const QString path = workPath(work, ImportDatabaseName());
    QFile::remove(path);
    auto database = CreateImportDatabase(path);
    try {
        db::Transaction trans(*database);
        QSet<QString> seen;
        copyInto(*database, QStringLiteral("ATHLETES"), readConverted(workPath(work, QStringLiteral("ATHLETES.MDB"))),
                 [&seen](const QHash<QString, QString>& r) {
                     // Exact repeats of a swimmer are dropped, because GetPalmResults joins on
                     // ATHLETEID and a second copy would list each of that swimmer's results
                     // twice. The zero characters keep the parts apart, so "1" with "23" does not
                     // equal "12" with "3".
                     const QString key = r.value("ATHLETEID") + QChar(0) + r.value("SHOWNAME") + QChar(0) + r.value("SEX");
                     if (seen.contains(key)) return false;
                     seen.insert(key);
                     return true;
                 });
        copyInto(*database, QStringLiteral("EVENTS"), readConverted(workPath(work, QStringLiteral("EVENTS.MDB"))));
        // Rows with a blank time are left out here and so do not reach the result list.
        copyInto(*database, QStringLiteral("RESULTS"), readConverted(workPath(work, QStringLiteral("TIMES.MDB"))),
                 [](const QHash<QString, QString>& r) { return !r.value("SWIMTIME").trimmed().isEmpty(); });
        copyInto(*database, QStringLiteral("SPLITS"), readConverted(workPath(work, QStringLiteral("SPLITS.MDB"))));
        trans.commit();
    } catch (...) {
        database->close();
        throw;
    }
    database->close();
}

// Removes the .mdb and .pdb files directly in the work folder, whoever put them there; subfolders
// are not touched. Steps that read the converted databases must be done by then.
void CleanUpMDBs(const QString& work) {
    const QDir dir(work);
    if (work.isEmpty() || !dir.exists()) return;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files)) {
        const QString suffix = info.suffix().toLower();
        if (suffix == QLatin1String("mdb") || suffix == QLatin1String("pdb")) QFile::remove(info.filePath());
    }
}

// Accepts the handheld's meet only when its number exists in the main database and the start date
// there equals the handheld's date. The date check catches a number that belongs to a different
// meet in this database. A missing row, a number that does not parse or an unreadable date gives
// no value.
std::optional<MeetInfo> GetMeetInfo(db::Database& database, const QString& work) {
    const auto rows = readConverted(workPath(work, QStringLiteral("MEET.MDB")));
    if (rows.isEmpty()) return std::nullopt;
    const auto& row = rows.first();
    MeetInfo info;
    info.name = row.value("MEETNAME");
    info.dateText = row.value("MEETDATE");
    bool ok = false;
    info.meet = row.value("MEETID").trimmed().toInt(&ok);
    if (!ok) return std::nullopt;
    const QString course = row.value("COURSE");
    if (course == QLatin1String("Y")) info.courseWord = QStringLiteral("Yards");
    if (course == QLatin1String("S")) info.courseWord = QStringLiteral("SCM");
    if (course == QLatin1String("L")) info.courseWord = QStringLiteral("LCM");
    // The handheld writes dates as month/day/year.
    QDate date = QDate::fromString(info.dateText.trimmed(), QStringLiteral("M/d/yyyy"));
    if (!date.isValid()) date = QDate::fromString(info.dateText.trimmed(), QStringLiteral("yyyy-MM-dd"));
    db::RowSet meet = database.openRowSet(QStringLiteral("SELECT Start, AgeUp FROM MEET WHERE Meet=?"), {info.meet});
    if (meet.eof() || !date.isValid() || meet.value(0).toDate() != date) return std::nullopt;
    const QDate ageUp = meet.value(1).toDate();
    // The age-up date sets the day on which ages are counted. A missing one, or 1 January 1900,
    // which counts as not set, falls back to the meet's date.
    info.ageUp = ageUp.isValid() && ageUp != QDate(1900, 1, 1) ? ageUp : date;
    return info;
}

// A result whose swimmer is not in ATHLETES is dropped by the inner join, while one without a
// matching event stays with an empty age group. GetLoHi later reads that empty text as 99.
QList<PalmRow> GetPalmResults(const QString& work) {
    auto database = db::Database::open(workPath(work, ImportDatabaseName()), db::OpenMode::Shared);
    db::RowSet rows = database->openRowSet(QStringLiteral(
        "SELECT ATHLETES.SHOWNAME, RESULTS.SEX, RESULTS.EVENTNUM, EVENTS.AGEGROUP, RESULTS.DISTANCE, RESULTS.STROKE, "
        "RESULTS.SWIM, RESULTS.SWIMTIME, RESULTS.DQ, RESULTS.STROKECODE, RESULTS.RESULTID, RESULTS.AGE, RESULTS.POINTS, "
        "RESULTS.PLACE, RESULTS.COURSE, RESULTS.ATHLETEID "
        "FROM (RESULTS INNER JOIN ATHLETES ON RESULTS.ATHLETEID = ATHLETES.ATHLETEID) "
        "LEFT JOIN EVENTS ON RESULTS.EVENTNUM = EVENTS.EVENTNUM ORDER BY ATHLETES.SHOWNAME, RESULTS.rowid"));
    QList<PalmRow> out;
    for (; !rows.eof(); rows.moveNext()) {
        PalmRow row;
        row.values.resize(kPalmColumns);
        // Target column for each selected field, by position: the SELECT list and this array must
        // change together, along with the bound of 16. The status column is not among them and
        // stays empty until ImportRows sets it.
        const int sources[] = {colName, colSex, colEvent, colAgeGroup, colDistance, colStroke, colRound, colTime, colDQ,
                               colStrokeCode, colResultId, colAge, colPoints, colPlace, colCourse, colAthlete};
        for (int i = 0; i < 16; ++i) row.values[sources[i]] = rows.value(i).toString();
        out << row;
    }
    database->close();
    return out;
}

// Reads the ASCII digits at the start of the trimmed text and stops at the first other character:
// "12A" gives 12, "A12" gives 0. The loop ends once the value reaches 100000000, so the result is
// at most 999999999 and fits an int.
int LeadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qint64 n = 0;
    int i = 0;
    while (i < t.size() && t[i].isDigit() && t[i].unicode() < 128 && n < 100000000) n = n * 10 + (t[i++].unicode() - '0');
    return int(n);
}

// Packs an age group into one number, low age times 100 plus high age, for comparison with
// MTEVENT.Lo_Hi. "11-12" gives 1112, "15&O" gives 1599 and "10&U" gives just 10, as its low age is
// 0. "Open" and text with neither sign give 99.
int GetLoHi(const QString& text) {
    if (text == QLatin1String("Open")) return 99;
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    if (dash >= 0) return LeadingNumber(text.left(dash)) * 100 + LeadingNumber(text.mid(dash + 1));
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp >= 0) {
        if (text.endsWith(QLatin1Char('O'))) return LeadingNumber(text.left(amp)) * 100 + 99;
        return LeadingNumber(text.left(amp));
    }
    return 99;
}

namespace {

// One MTEVENT row of the meet. The describing fields stay QVariant so that differs can tell an
// unset field from a zero.
struct EventRow {
    qint32 id = 0;
    int number = 0;
    QString letter;
    QVariant stroke, distance, sex, loHi;
};

// An unset event field agrees with whatever the result says. The type of the result's value
// decides whether text or whole numbers are compared.
bool differs(const QVariant& field, const QVariant& value) {
    if (!field.isValid() || field.isNull()) return false;
    if (value.typeId() == QMetaType::QString) return field.toString() != value.toString();
    return field.toInt() != value.toInt();
}

// The result event of a row, compared in code; 0 with the row's status when there is none.
qint32 GetResultEvent(const QList<EventRow>& events, const QString& eventText, int stroke, int distance,
                      const QString& sex, int loHi, QString& status) {
    // Splits the event text into number and letter: "12A" gives 12 and "A", "12" gives 12 and no
    // letter. Only the last character can be the letter.
    int number = 0;
    QString letter;
    if (!eventText.isEmpty()) {
        if (eventText.back().isDigit()) {
            number = LeadingNumber(eventText);
        } else {
            letter = eventText.right(1);
            number = LeadingNumber(eventText.left(eventText.size() - 1));
        }
    }
    // Looks first for number and letter together, then for the number alone, so "12A" still finds
    // a plain event 12. Where several fit, the lowest MtEvent wins, as the list is read in that
    // order.
    const EventRow* candidate = nullptr;
    for (const EventRow& e : events)
        if (e.number == number && e.letter == letter) {
            candidate = &e;
            break;
        }
    if (!candidate)
        for (const EventRow& e : events)
            if (e.number == number) {
                candidate = &e;
                break;
            }
    // An event found by number must also agree in stroke, distance, sex and age group. A conflict
    // ends the search instead of trying other events, so a result is not filed under a number that
    // means another race.
    if (candidate) {
        if (differs(candidate->stroke, stroke) || differs(candidate->distance, distance) || differs(candidate->sex, sex) ||
            differs(candidate->loHi, loHi)) {
            status = QStringLiteral("Event Mismatch");
            return 0;
        }
        return candidate->id;
    }
    // Reached only when the number is not in the meet: the first event with the same description
    // is taken. Unlike in differs, an unset field is no wildcard here; an unset stroke counts as
    // 0.
    for (const EventRow& e : events)
        if (e.stroke.toInt() == stroke && e.distance.toInt() == distance && e.sex.toString() == sex && e.loHi.toInt() == loHi)
            return e.id;
    status = QStringLiteral("No Event");
    return 0;
}

} // namespace

// Handles each row on its own: a row that cannot be placed gets a status and the loop goes on,
// while a database error ends the whole import. Returns true when at least one marked row reached
// a matching event with a usable time, a blank time or an existing result, so duplicates left
// unchanged count as well.
bool ImportRows(db::Database& database, const MeetInfo& meet, QList<PalmRow>& rows, bool overwrite, bool withSplits,
                const QString& work) {
    // The handheld's splits, by its result key, in split order.
    QHash<QString, QList<QPair<QString, QString>>> splits;
    {
        // The splits are read into memory and the import database is closed before the transaction
        // on the main database begins. SPLITNUM is text, so it is cast to a number; otherwise
        // split 10 would sort before split 2.
        auto import = db::Database::open(workPath(work, ImportDatabaseName()), db::OpenMode::Shared);
        db::RowSet s = import->openRowSet(QStringLiteral(
            "SELECT RESULTID, SPLITTIME, SPLITLAP, SPLITNUM FROM SPLITS ORDER BY CAST(TRIM(IFNULL(SPLITNUM,'')) AS INTEGER), rowid"));
        for (; !s.eof(); s.moveNext())
            splits[s.value(0).toString()].append({s.value(1).toString(), s.value(2).toString()});
        import->close();
    }
    bool imported = false;
    db::Transaction trans(database);
    // The meet gets result events from its entry events when it has none; the list is read after.
    if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM MTEVENT WHERE Meet=?"), {meet.meet}).toInt() == 0)
        meets::CopyEntryEventsToResults(database, meet.meet);
    QList<EventRow> events;
    {
        db::RowSet e = database.openRowSet(
            QStringLiteral("SELECT MtEvent, MtEv, MtEvX, Stroke, Distance, Sex, Lo_Hi FROM MTEVENT WHERE Meet=? ORDER BY MtEvent"),
            {meet.meet});
        for (; !e.eof(); e.moveNext())
            events.append({e.value(0).toInt(), e.value(1).toInt(), e.value(2).toString(), e.value(3), e.value(4),
                           e.value(5), e.value(6)});
    }
    // SplitIndex distance per handheld split: 1 for Yards and SCM, 2 for LCM and for an unknown
    // course word. The third split of an LCM swim is thus stored at index 6.
    const int step = meet.courseWord.startsWith(QLatin1Char('Y')) || meet.courseWord.startsWith(QLatin1Char('S')) ? 1 : 2;
    // The statuses are shown only once the import is committed: a failed one keeps the old ones.
    QList<PalmRow> done = rows;
    for (PalmRow& row : done) {
        QStringList& v = row.values;
        QString& status = v[colStatus];
        if (!row.mark) {
            status = QStringLiteral("Not Selected");
            continue;
        }
        bool ok = false;
        const qint32 athlete = v[colAthlete].trimmed().toInt(&ok);
        // The birth date serves the age calculation below, and an empty answer shows that the
        // swimmer is not in this database.
        db::RowSet swimmer = database.openRowSet(QStringLiteral("SELECT Birth FROM ATHLETE WHERE Athlete=?"), {athlete});
        if (!ok || swimmer.eof()) {
            status = QStringLiteral("Unknown Swimmer");
            continue;
        }
        qint32 score = 0;
        const QString timeText = v[colTime].trimmed();
        if (!timeText.isEmpty()) {
            // TimeToScore takes its text by reference, hence the copy. A time it throws on marks
            // only this row as an error.
            try {
                QString t = timeText;
                score = basUtil::TimeToScore(t);
            } catch (const std::exception&) {
                status = QStringLiteral("Error");
                continue;
            }
        }
        const int stroke = v[colStrokeCode].trimmed().toInt();
        const int distance = v[colDistance].trimmed().toInt();
        const QString sex = v[colSex];
        const QString round = v[colRound];
        int age = LeadingNumber(v[colAge]);
        // An age of 0 or no age from the handheld is replaced by the swimmer's age on the meet's
        // age-up date.
        if (age == 0) age = basUtil::AgeOnDate(swimmer.value(0), meet.ageUp);
        const qint32 event = GetResultEvent(events, v[colEvent], stroke, distance, sex, GetLoHi(v[colAgeGroup]), status);
        if (event == 0) continue;
        // A blank time writes no result, yet the row counts as handled because its swimmer and
        // event were found.
        if (timeText.isEmpty()) {
            imported = true;
            continue;
        }
        // A result is the same swim when meet, swimmer, event and round agree and it is an
        // individual one. An empty round is stored as null, so IFNULL is needed for it to match; a
        // plain comparison with null would miss it and add a second result.
        const QVariant existing = database.scalar(
            QStringLiteral("SELECT Result FROM RESULT WHERE Meet=? AND Athlete=? AND I_R='I' AND MtEvent=? AND IFNULL(F_P,'')=?"),
            {meet.meet, athlete, event, round});
        // The order follows the column lists of both statements below; the UPDATE adds the result
        // key at the end. A DQ text that is not empty is stored as 5 in NT, an empty one as 0.
        const db::Params values{athlete, distance, stroke, meet.meet, v[colCourse].isEmpty() ? QVariant() : QVariant(v[colCourse]),
                                score, round.isEmpty() ? QVariant() : QVariant(round), event, LeadingNumber(v[colPlace]),
                                age, v[colDQ].isEmpty() ? 0 : 5};
        qint32 result = 0;
        if (!existing.isValid() || existing.isNull()) {
            database.execute(QStringLiteral("INSERT INTO RESULT (Athlete, Distance, Stroke, Meet, Course, Score, F_P, "
                                            "MtEvent, Place, Age, I_R, NT) VALUES (?,?,?,?,?,?,?,?,?,?,'I',?)"),
                             values);
            // Reads the new row's key back with the same conditions as the search above, since the
            // splits are stored under it.
            result = database.scalar(QStringLiteral("SELECT Result FROM RESULT WHERE Meet=? AND Athlete=? AND I_R='I' "
                                                    "AND MtEvent=? AND IFNULL(F_P,'')=?"),
                                     {meet.meet, athlete, event, round})
                         .toInt();
            status = QStringLiteral("Added");
        } else if (!overwrite) {
            // Without overwrite the stored result and its splits stay untouched, as the row is
            // left before the split step.
            status = QStringLiteral("Duplicate");
            imported = true;
            continue;
        } else {
            result = existing.toInt();
            db::Params update = values;
            update << result;
            database.execute(QStringLiteral("UPDATE RESULT SET Athlete=?, Distance=?, Stroke=?, Meet=?, Course=?, Score=?, "
                                            "F_P=?, MtEvent=?, Place=?, Age=?, I_R='I', NT=? WHERE Result=?"),
                             update);
            status = QStringLiteral("Updated");
        }
        imported = true;
        if (!withSplits || result <= 0) continue;
        const auto& list = splits.value(QString::number(LeadingNumber(v[colResultId])));
        int count = 0;
        for (const auto& split : list) {
            // Counted before the checks, so a skipped split still takes its place: when the second
            // of three is blank, the third keeps index 3 in a Yards meet instead of moving to 2.
            ++count;
            if (LeadingNumber(split.first) == 0) continue;
            qint32 lap = 0;
            try {
                QString t = split.second.trimmed();
                lap = basUtil::TimeToScore(t);
            } catch (const std::exception&) {
                continue;
            }
            const int index = step * count;
            // The highest index stored is 255; with step 2 that means at most 127 splits.
            if (index > 255) break;
            const bool present = database.scalar(QStringLiteral("SELECT COUNT(*) FROM SPLITS WHERE SplitID=? AND SplitIndex=?"),
                                                 {result, index}).toInt() > 0;
            // Without overwrite the first index already stored for this result ends its splits,
            // leaving the stored one as it is.
            if (present && !overwrite) break;
            if (present)
                database.execute(QStringLiteral("UPDATE SPLITS SET Split=? WHERE SplitID=? AND SplitIndex=?"), {lap, result, index});
            else
                database.execute(QStringLiteral("INSERT INTO SPLITS (SplitID, SplitIndex, Split) VALUES (?,?,?)"),
                                 {result, index, lap});
        }
    }
    trans.commit();
    rows = std::move(done);
    return imported;
}

// Ranks every swimmer who has a result, not just those of the import. The keys are collected
// first, so the query is finished before ranking starts, and all swimmers are ranked in one
// transaction.
void RankImportedRecords(db::Database& database, bool useLeadOff) {
    QList<qint32> athletes;
    {
        db::RowSet r = database.openRowSet(QStringLiteral("SELECT DISTINCT Athlete FROM RESULT WHERE Athlete IS NOT NULL"));
        for (; !r.eof(); r.moveNext()) athletes << r.value(0).toInt();
    }
    db::Transaction trans(database);
    for (qint32 athlete : athletes) results::rankSwimmer(database, athlete, useLeadOff);
    trans.commit();
}

} // namespace kvr::handheld
