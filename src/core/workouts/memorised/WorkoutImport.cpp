/*
 * Merges workouts already parsed from an export file into the database, and unpacks such files
 * from a ZIP archive. The merge walks workouts and category records together in file order, so
 * each workout's lines are translated with the categories known at that point. CategoryMaps turns
 * imported codes into local ones and adds its problems to the outcome the merge returns. The rows
 * are committed before the notes and the log are written, so a failure there leaves the workouts
 * in place.
 */
#include "core/workouts/memorised/WorkoutImport.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/workouts/engine/WorkoutEngine.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/archive/UnzipComponent.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QFile>

namespace kvr::workouts {

namespace {

struct MapRow {
    QString local, name, imported;
};

class CategoryMaps {
public:
    CategoryMaps(db::Database& db, ImportOutcome& out) : m_db(db), m_out(out) {}

    // Reuses the local code of a category with the same name, else inserts the category under a
    // free code. The table is read afresh on each call, so codes added for earlier records count
    // as taken.
    void add(const Wk3Category& c) {
        const bool stroke = c.kind == QLatin1String("C");
        const QString table = stroke ? QStringLiteral("StrokeCategory") : QStringLiteral("WorkCategory");
        std::vector<MapRow>& map = stroke ? m_stroke : m_work;
        // Names and codes are compared here, not in SQL: SQLite's upper() knows only A to Z.
        std::vector<std::pair<QString, QString>> rows; // stroke_abbr, stroke_name
        for (db::RowSet r = m_db.openRowSet(QStringLiteral("SELECT stroke_abbr, stroke_name FROM %1").arg(table));
             !r.eof(); r.moveNext())
            rows.emplace_back(r.value(0).toString(), r.value(1).toString());
        if (rows.empty()) return;
        // Cut before the comparison as well as the insert, so a long name can match the shortened
        // one already stored.
        const QString name = c.name.left(20);
        for (const auto& [abbr, stored] : rows)
            if (codepage::sameNameIgnoringCase(stored.trimmed(), name)) {
                map.push_back({abbr, name, c.code});
                return;
            }
        if (name.trimmed().isEmpty()) {
            m_out.problems << QStringLiteral("Category with code \"%1\" has no name; its lines show none").arg(c.code.left(40));
            return;
        }
        const int width = stroke ? 3 : 1;
        QString code;
        for (const QChar ch : c.code.trimmed().toUpper())
            if (ch.isLetterOrNumber() && ch.unicode() < 128) code += ch;
        QString base = code.left(2);
        const QString letters = stroke ? QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")
                                       : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789");
        const auto taken = [&rows](const QString& candidate) {
            for (const auto& row : rows)
                if (codepage::sameNameIgnoringCase(row.first.trimmed(), candidate)) return true;
            return false;
        };
        QString chosen;
        // Round 0 tries the file's own code, the next 35 the generated ones. For a stroke, "FREE"
        // is too long, so "FR1" is tried next, then "FR2" up to "FR9", "FRA" and on; a work type
        // tries plain "A", "B" and so on, ending with "9".
        for (int k = 0; k <= 35 && chosen.isEmpty(); ++k) {
            const QString candidate = k == 0 ? code : stroke ? base + letters.at(k - 1) : QString(letters.at(k - 1));
            if (candidate.isEmpty() || candidate.size() > width) continue;
            if (!taken(candidate)) chosen = candidate;
        }
        if (chosen.isEmpty()) {
            m_out.problems << QStringLiteral("No free code for category \"%1\"; its lines show none").arg(c.name.left(40));
            return;
        }
        m_db.execute(QStringLiteral("INSERT INTO %1 (stroke_abbr, stroke_name) VALUES (?, ?)").arg(table), {chosen, name});
        map.push_back({chosen, name, c.code});
    }

    // The first record for a code wins, and the match is exact, case and blanks included. A code
    // without a mapping becomes a single blank.
    QString stroke(const QString& code) const {
        for (const MapRow& r : m_stroke)
            if (r.imported == code) return r.local;
        return QStringLiteral(" ");
    }
    // Translates a field of one-character codes one by one and joins the results. With A mapped to
    // A, B to K and X unmapped, "AXB" gives "AK".
    QString work(const QString& codes) const {
        QString out;
        for (const QChar ch : codes.trimmed())
            for (const MapRow& r : m_work)
                if (r.imported == QString(ch)) {
                    out += r.local;
                    break;
                }
        out = out.left(4);
        return out.trimmed().isEmpty() ? QStringLiteral(" ") : out;
    }

private:
    db::Database& m_db;
    ImportOutcome& m_out;
    std::vector<MapRow> m_stroke, m_work;
};

} // namespace

ImportOutcome MergeTheWorkouts(db::Database& db, const Session& s, const Wk3File& file, const QString& owner) {
    ImportOutcome out;
    // Counted before categories and notes add their own problems, so it covers just the blocks the
    // reader left out.
    out.failed = int(file.problems.size());
    out.problems = file.problems;
    // Notes wait here until after the commit, because a file append cannot be rolled back with the
    // transaction.
    std::vector<std::pair<qint32, QString>> notes;
    {
        db::Transaction tx(db);
        CategoryMaps maps(db, out);
        // On an empty table MAX gives NULL, which reads as 0, so the first workout becomes number
        // 1.
        qint64 number = db.scalar(QStringLiteral("SELECT MAX(wk_num) FROM WkParam")).toLongLong();
        std::size_t category = 0;
        for (const Wk3Workout& w : file.workouts) {
            // The index runs on across workouts, so each record is added once. A workout with
            // categoriesBefore 2 is stored before the third record is mapped.
            for (; category < std::size_t(w.categoriesBefore) && category < file.categories.size(); ++category)
                maps.add(file.categories[category]);
            db.execute(QStringLiteral("INSERT INTO WkParam (wk_num, wk_date, start_time, rest_period, group_abbr, "
                                      "subgroup_abbr, course_yls, tot_yards, tot_stress) "
                                      "VALUES (?, ?, ?, ?, ?, ' ', ?, ?, ?)"),
                       {++number, w.date, w.startTime, w.restPeriod, owner, w.course, w.totYards, w.totStress});
            // Must directly follow the insert: last_insert_rowid() changes with the next one, and
            // the lines and notes are tied to the workout by this key.
            const qint32 wkPtr =
                db.scalar(QStringLiteral("SELECT wk_ptr FROM WkParam WHERE rowid = last_insert_rowid()")).toInt();
            for (std::size_t k = 0; k < w.lines.size(); ++k) {
                const StoredLine& l = w.lines[k];
                db.execute(QStringLiteral("INSERT INTO Workout (wk_ptr, wk_line, wk_type, circuit_line, circuit_tot, "
                                          "circuit_reps, set_reps, set_dist, set_interval, set_desc, set_note, "
                                          "set_energyno, set_type, set_categoryabbr, tot_yards, set_starttime, "
                                          "set_finishtime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {wkPtr, l.line, l.type, l.circuitLine, l.circuitTot, l.circuitReps, l.reps, l.dist,
                            l.interval, l.desc, l.note, l.energyNo, maps.work(l.setType), maps.stroke(l.category),
                            w.lineTotals[0][k], w.lineTotals[1][k], w.lineTotals[2][k]});
            }
            if (!w.notes.isEmpty()) notes.emplace_back(wkPtr, w.notes);
            ++out.imported;
        }
        for (; category < file.categories.size(); ++category)
            maps.add(file.categories[category]);
        tx.commit();
    }
    for (auto& [wkPtr, text] : notes) {
        // The notes file ends each block with its own line break.
        if (text.endsWith(QLatin1String("\r\n"))) text.chop(2);
        if (!basDKUtil::AppendWorkoutNotes(s, text, basDKUtil::NotesMarker(wkPtr), true))
            out.problems << QStringLiteral("The notes of workout %1 could not be written").arg(wkPtr);
    }
    // Every problem of the last import is kept in the log; the summary shows the first few.
    const QString log = QDir(AppPaths::programFolder()).filePath(QStringLiteral("WKIMPERR.LOG"));
    // A run without problems removes the previous log, so an old one is not taken for this run's.
    if (out.problems.isEmpty())
        QFile::remove(log);
    else if (basDKUtil::files::writeAtomically(log, (out.problems.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()))
        out.logPath = log;
    return out;
}

// Empties folder first, so that files left from an earlier extraction are not returned. It must
// therefore be a working folder with nothing to keep, and must not hold the archive itself.
QStringList ExtractWk3Members(const QString& archive, const QString& folder, QString& error) {
    QDir dir(folder);
    for (const QString& f : dir.entryList(QDir::Files))
        dir.remove(f);
    archive::UnzipComponent unzip;
    unzip.ZIPFile = archive;
    unzip.fileSpec = QStringLiteral("*.wk3");
    unzip.destination = folder;
    const int code = unzip.ActionDZ(archive::unzipAction::Extract);
    QStringList out;
    for (const QString& f : dir.entryList(QDir::Files))
        if (f.endsWith(QLatin1String(".wk3"), Qt::CaseInsensitive)) out << dir.filePath(f);
    if (code == archive::code::NoMatch || (code == archive::code::Ok && out.isEmpty())) {
        error = QStringLiteral("No Workout Export files found in selected Zip file.");
        return {};
    }
    // Refused entries are tolerated as long as at least one file came out; any other code but Ok
    // fails the call, even when files were extracted.
    if (code != archive::code::Ok && (code != archive::code::EntriesRefused || out.isEmpty())) {
        error = QStringLiteral("There was an error extracting from your ZIP file.  Error: %1\r").arg(code);
        return {};
    }
    return out;
}

} // namespace kvr::workouts
