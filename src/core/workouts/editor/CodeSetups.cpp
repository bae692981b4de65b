/*
 * Reads and edits the code tables behind workout lines: nine numbered energy levels, stroke
 * categories, work types and set descriptions. The save functions normalise the typed text, refuse
 * bad or duplicate entries with the field to correct, and only then write. Stroke and work codes
 * are also stored in the workout lines themselves, so changing or deleting one updates those lines
 * in the same transaction. The category functions share their code, with CodeList choosing the
 * table and the rules that differ.
 */
#include "core/workouts/editor/CodeSetups.h"

#include "core/workouts/engine/WorkoutFormats.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

namespace kvr::workouts {

namespace {

QString textOf(const QVariant& v) { return (!v.isValid() || v.isNull()) ? QString() : v.toString(); }

SetupOutcome refuse(SetupOutcome::Field field, const QString& message) {
    SetupOutcome o;
    o.field = field;
    o.message = message;
    return o;
}

// Limits codes to ASCII letters and digits. An empty code passes, so the caller has to refuse that
// case first.
bool lettersAndDigits(const QString& code) {
    for (const QChar c : code)
        if (!c.isLetterOrNumber() || c.unicode() > 127) return false;
    return true;
}

QString tableOf(CodeList list) {
    switch (list) {
    case CodeList::Stroke: return QStringLiteral("StrokeCategory");
    case CodeList::Work: return QStringLiteral("WorkCategory");
    case CodeList::SetDescription: return QStringLiteral("SetDescriptions");
    }
    return {};
}

QString kindWords(CodeList list) { return list == CodeList::Work ? QStringLiteral("Work Type") : QStringLiteral("Stroke"); }

// Carries a changed category code into the lines of a table of workout lines.
void carryCode(db::Database& db, const QString& table, CodeList list, const QString& oldCode, const QString& newCode) {
    // A stroke code fills its column alone and is compared whole. A work type is one letter among
    // possibly several in set_type, so it is replaced inside the text: changing A to B turns "AC"
    // into "BC". The letters beside it stay as they are.
    if (!db.tableExists(table)) return;
    if (list == CodeList::Stroke)
        db.execute(QStringLiteral("UPDATE %1 SET set_categoryabbr = ? WHERE set_categoryabbr = ?").arg(table),
                   {newCode, oldCode});
    else
        db.execute(QStringLiteral("UPDATE %1 SET set_type = replace(set_type, ?, ?) WHERE instr(set_type, ?) > 0")
                       .arg(table),
                   {oldCode, newCode, oldCode});
}

} // namespace

// ---- Energy levels ----

std::vector<EnergyLevel> ReadEnergyLevels(db::Database& db) {
    // The result has nine entries whatever the table holds: a level without a row keeps its number
    // and otherwise default values. The BETWEEN in the query also keeps the index energy_no - 1
    // within 0 to 8.
    std::vector<EnergyLevel> out(9);
    for (int i = 0; i < 9; ++i)
        out[std::size_t(i)].level = i + 1;
    db::RowSet rows = db.openRowSet(
        QStringLiteral("SELECT energy_no, energy_abbr, energy_name, stress_index FROM Energy WHERE energy_no BETWEEN 1 AND 9"));
    for (; !rows.eof(); rows.moveNext()) {
        EnergyLevel& e = out[std::size_t(rows.value(0).toInt() - 1)];
        e.abbr = textOf(rows.value(1));
        e.name = textOf(rows.value(2));
        e.stress = rows.value(3).toInt();
    }
    return out;
}

SetupOutcome SaveEnergyLevel(db::Database& db, int level, const QString& oldAbbr, const QString& abbrText,
                             const QString& nameText, const QString& stressText) {
    const QString code = abbrText.toUpper().trimmed();
    if (code.isEmpty() || code.size() > 3)
        return refuse(SetupOutcome::Code,
                      QStringLiteral("You must enter an abbreviation of 1 to 3 characters for the energy category."));
    // An unchanged abbreviation skips the duplicate search, so a level can be saved again with a
    // new name or stress index alone. Both sides are trimmed and upper-cased, so "en1" collides
    // with a stored "EN1 ".
    if (code != oldAbbr.trimmed().toUpper()) {
        for (const EnergyLevel& e : ReadEnergyLevels(db))
            if (e.level != level && e.abbr.trimmed().toUpper() == code)
                return refuse(SetupOutcome::Code, QStringLiteral("Code is already assigned."));
    }
    const QString name = nameText.trimmed();
    if (name.isEmpty()) return refuse(SetupOutcome::Name, QStringLiteral("You must enter a name for the energy category."));
    const int stress = int(basDKUtil::SliceValue(stressText));
    // The update doubles as the existence test: when it touches no row, the level has none yet and
    // is inserted. Names longer than 20 characters are cut, not refused.
    if (db.execute(QStringLiteral("UPDATE Energy SET energy_abbr = ?, energy_name = ?, stress_index = ? WHERE energy_no = ?"),
                   {code, name.left(20), stress, level}) == 0)
        db.execute(QStringLiteral("INSERT INTO Energy (energy_no, energy_abbr, energy_name, stress_index) VALUES (?, ?, ?, ?)"),
                   {level, code, name.left(20), stress});
    return {};
}

// Blanks the level but keeps its row, so the number stays available for a later save. The blank
// abbreviation trims to empty text and therefore never counts as a duplicate.
bool ClearEnergyLevel(db::Database& db, int level) {
    return db.execute(QStringLiteral("UPDATE Energy SET energy_abbr = ' ', energy_name = ' ', stress_index = 0 "
                                     "WHERE energy_no = ?"),
                      {level}) > 0;
}

// ---- Categories and set descriptions ----

CodeList CodeListOf(const QString& catType) {
    // Any letter other than C or T, an empty text included, selects the set descriptions.
    if (catType == QLatin1String("C")) return CodeList::Stroke;
    if (catType == QLatin1String("T")) return CodeList::Work;
    return CodeList::SetDescription;
}

std::vector<CodeEntry> ReadCodeList(db::Database& db, CodeList list) {
    std::vector<CodeEntry> out;
    // Set descriptions have no code, so a blank stands in the first column and both queries fill a
    // CodeEntry the same way.
    const QString sql = list == CodeList::SetDescription
                            ? QStringLiteral("SELECT ' ', set_name FROM SetDescriptions ORDER BY set_name")
                            : QStringLiteral("SELECT stroke_abbr, stroke_name FROM %1 ORDER BY stroke_abbr").arg(tableOf(list));
    for (db::RowSet rows = db.openRowSet(sql); !rows.eof(); rows.moveNext())
        out.push_back({textOf(rows.value(0)), textOf(rows.value(1))});
    return out;
}

// Keys have a fixed width, padded or cut: "a" becomes "A" and two blanks. Names that agree in
// their first 16 characters, ignoring case, therefore get equal keys.
QString CodeSortKey(const QString& code) { return code.toUpper().leftJustified(3, QLatin1Char(' '), true); }
QString NameSortKey(const QString& name) { return name.toUpper().leftJustified(16, QLatin1Char(' '), true); }

SetupOutcome SaveCodeEntry(db::Database& db, CodeList list, const QString& oldCode, const QString& oldName,
                           const QString& codeText, const QString& nameText) {
    // For strokes and work types a blank old code alone means a new entry. Set descriptions carry
    // no code, so their old name must be blank too.
    const bool adding = oldCode.trimmed().isEmpty() && (list != CodeList::SetDescription || oldName.trimmed().isEmpty());
    if (list == CodeList::SetDescription) {
        const QString desc = nameText.trimmed();
        if (desc.isEmpty()) return refuse(SetupOutcome::Name, QStringLiteral("Set descriptions cannot be blank."));
        if (desc.size() > 30) return refuse(SetupOutcome::Name, QStringLiteral("Set descriptions hold at most 30 characters."));
        // A change of letter case only is not tested against the table, since the entry could
        // otherwise be taken for its own duplicate.
        if (desc.compare(oldName.trimmed(), Qt::CaseInsensitive) != 0 &&
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM SetDescriptions WHERE set_name = ?"), {desc}).toInt() > 0)
            return refuse(SetupOutcome::Name, QStringLiteral("This set description already exists."));
        if (adding)
            db.execute(QStringLiteral("INSERT INTO SetDescriptions (set_name) VALUES (?)"), {desc});
        else
            db.execute(QStringLiteral("UPDATE SetDescriptions SET set_name = ? WHERE set_name = ?"), {desc, oldName.trimmed()});
        return {};
    }
    // Work codes are a single character because set_type strings them together and carryCode
    // replaces them by text. With longer codes, one could match across two neighbours.
    const int width = list == CodeList::Work ? 1 : 3;
    const QString code = codeText.toUpper().trimmed();
    if (code.isEmpty() || code.size() > width)
        return refuse(SetupOutcome::Code, QStringLiteral("You must enter an abbreviation of 1 to 3 characters for the %1 category.")
                                              .arg(kindWords(list)));
    // Codes end up inside the workout lines' text: quote marks and other signs are refused.
    if (!lettersAndDigits(code))
        return refuse(SetupOutcome::Code, QStringLiteral("A code may hold letters and digits only."));
    const QString old = oldCode.trimmed().toUpper();
    if (code != old) {
        for (const CodeEntry& e : ReadCodeList(db, list))
            if (e.code.trimmed().toUpper() == code)
                return refuse(SetupOutcome::Code, QStringLiteral("Code is already assigned."));
    }
    const QString name = nameText.trimmed();
    if (name.isEmpty())
        return refuse(SetupOutcome::Name, QStringLiteral("You must enter a name for the %1 category.").arg(kindWords(list)));
    const QString table = tableOf(list);
    // Opened after the checks, so a refusal never starts a transaction. The entry and the workout
    // lines that use its code are committed together.
    db::Transaction tx(db);
    if (adding) {
        db.execute(QStringLiteral("INSERT INTO %1 (stroke_abbr, stroke_name) VALUES (?, ?)").arg(table), {code, name.left(20)});
    } else {
        if (db.execute(QStringLiteral("UPDATE %1 SET stroke_abbr = ?, stroke_name = ? WHERE stroke_abbr = ?").arg(table),
                       {code, name.left(20), old}) == 0)
            return {};
        // Editing only the name leaves the workout lines alone, as they store the code and not the
        // name.
        if (code != old) {
            carryCode(db, QStringLiteral("Workout"), list, old, code);
            carryCode(db, QStringLiteral("MODEL"), list, old, code);
        }
    }
    tx.commit();
    return {};
}

// The key is the code for strokes and work types, but the name itself for set descriptions. A
// blank key is turned away before any statement runs.
bool DeleteCodeEntry(db::Database& db, CodeList list, const QString& key) {
    const QString k = key.trimmed();
    if (k.isEmpty()) return false;
    db::Transaction tx(db);
    if (list == CodeList::SetDescription) {
        const bool gone = db.execute(QStringLiteral("DELETE FROM SetDescriptions WHERE set_name = ?"), {k}) > 0;
        tx.commit();
        return gone;
    }
    if (db.execute(QStringLiteral("DELETE FROM %1 WHERE stroke_abbr = ?").arg(tableOf(list)), {k}) == 0) return false;
    // A stroke category is reset to a blank. Work types lose just the deleted letter: without A,
    // "AB" becomes "B", and a lone "A" becomes a single blank instead of empty text.
    if (list == CodeList::Stroke) {
        db.execute(QStringLiteral("UPDATE Workout SET set_categoryabbr = ' ' WHERE set_categoryabbr = ?"), {k});
    } else {
        // The letter goes from every line's work types, so no line keeps a code that no longer exists.
        db.execute(QStringLiteral("UPDATE Workout SET set_type = CASE WHEN trim(replace(set_type, ?, '')) = '' THEN ' ' "
                                  "ELSE replace(set_type, ?, '') END WHERE instr(set_type, ?) > 0"),
                   {k.toUpper(), k.toUpper(), k.toUpper()});
    }
    tx.commit();
    return true;
}

} // namespace kvr::workouts
