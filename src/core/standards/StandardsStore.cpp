/*
 * Keeps time standards in the database: a standard has an entry in STDNAME and a table of the same
 * name with its rows. Functions that change a whole standard check names and designators first,
 * then change entry and table in one transaction and report an Outcome. tableNamed supplies the
 * stored spelling of a table for the SQL that follows. Import takes content that readStandardsFile
 * has produced, and export hands the rows to writeStandardsFile. Single rows and times are
 * addressed by their Std key.
 */
#include "core/standards/StandardsStore.h"

#include "core/app/AppPaths.h"
#include "core/app/basUtil.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/StandardsTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"

#include <QDir>
#include <QSaveFile>
#include <QSet>

namespace kvr::standards {

namespace {

constexpr int kDesigColumns = 13; // the session's designator table: 3 rows of 13 columns

// Field names such as F(3) contain parentheses and need quotes in SQL. An inner quote is doubled,
// so a"b becomes "a""b".
QString quoted(const QString& name) {
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString timeField(bool faster, int slot) {
    return (faster ? QStringLiteral("S(%1)") : QStringLiteral("F(%1)")).arg(slot);
}

qint32 timeOf(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

// An export makes the chosen standard current whether or not its file is written.
Outcome withCurrent(Outcome o, const QString& current) {
    o.current = current;
    return o;
}

Outcome refused(const QString& message, int focus = -1) {
    Outcome o;
    o.message = message;
    o.focus = focus;
    return o;
}

// The field names of a standards table in their fixed order.
const QStringList& layoutFields() {
    // Built once, on the first call. "X" only fills the name argument of the definition; no such
    // table is created.
    static const QStringList names = [] {
        QStringList n;
        for (const db::FieldDef& f : schema::standardsTableDef(QStringLiteral("X")).fields) n << f.name;
        return n;
    }();
    return names;
}

// Decides whether a table may be copied or dropped as a standard: number, names and order of the
// fields must match, ignoring case. The order matters because rowOf reads the times by column
// position.
bool hasStandardsLayout(db::Database& db, const QString& table) {
    const QStringList fields = db.fieldNames(table);
    const QStringList& wanted = layoutFields();
    if (fields.size() != wanted.size()) return false;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(wanted.at(i), Qt::CaseInsensitive) != 0) return false;
    return true;
}

void createStandardTable(db::Database& db, const QString& name) {
    db::TableDef def = schema::standardsTableDef(name);
    schema::applyUserFieldDefaults(def);
    db.createTable(def);
}

// Copies every row (keys included) from one standards table into another of the same layout.
int copyRows(db::Database& db, const QString& from, const QString& to) {
    QStringList cols;
    for (const QString& f : layoutFields()) cols << quoted(f);
    const QString list = cols.join(QLatin1Char(','));
    return db.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(quoted(to), list, quoted(from)));
}

// Adds the catalogue row of the definition, or changes the row of oldName (keeping its place).
void writeDefinition(db::Database& db, const StandardDefinition& d, const QString& oldName) {
    // values and sets grow in step, since the markers are bound by position: 3 + 12 + 12 = 27
    // fields. The update appends oldName as a 28th value for its WHERE.
    QVariantList values{d.name, d.year, d.description};
    QStringList sets{QStringLiteral("StdFile"), QStringLiteral("Year"), QStringLiteral("Descript")};
    for (int k = 0; k < kDesignators; ++k) {
        sets << QStringLiteral("D%1").arg(k + 1);
        values << d.codes.at(k);
    }
    for (int k = 0; k < kDesignators; ++k) {
        sets << QStringLiteral("D%1Des").arg(k + 1);
        values << d.texts.at(k);
    }
    // The search uses oldName, not d.name, so a rename changes the existing entry. A new standard
    // passes its own name, which also takes over an entry whose table is gone.
    const bool exists =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM STDNAME WHERE StdFile = ?"), {oldName}).toInt() > 0;
    if (exists) {
        QStringList assignments;
        for (const QString& s : sets) assignments << s + QStringLiteral(" = ?");
        values << oldName;
        db.execute(QStringLiteral("UPDATE STDNAME SET %1 WHERE StdFile = ?").arg(assignments.join(QStringLiteral(", "))),
                   values);
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < sets.size(); ++i) marks << QStringLiteral("?");
        db.execute(QStringLiteral("INSERT INTO STDNAME (%1) VALUES (%2)")
                       .arg(sets.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
    }
}

StandardRow rowOf(const db::RowSet& rs) {
    StandardRow r;
    r.std = rs.value(QStringLiteral("Std")).toInt();
    r.loAge = rs.value(QStringLiteral("Lo_Age")).toInt();
    r.hiAge = rs.value(QStringLiteral("Hi_age")).toInt();
    r.distance = rs.value(QStringLiteral("Distance")).toInt();
    r.stroke = rs.value(QStringLiteral("Stroke")).toInt();
    r.sex = rs.value(QStringLiteral("Sex")).toString();
    r.kind = rs.value(QStringLiteral("I_R")).toString();
    for (int n = 0; n < kTimeSlots; ++n) {
        // Columns 3 to 38 are the slower times and 39 to 74 the faster ones, so the row set must
        // hold all columns of a table in the standard layout, as selectRows provides.
        r.slower[n] = timeOf(rs.value(3 + n));
        r.faster[n] = timeOf(rs.value(3 + kTimeSlots + n));
    }
    return r;
}

QString failureText(const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e)) return error->description();
    return QString::fromUtf8(e.what());
}

} // namespace

// --- Names ---

QString nameProblem(const QString& name) {
    if (name.isEmpty()) return QStringLiteral("You must supply a name for the standard.");
    bool printable = true;
    for (QChar c : name)
        if (c.unicode() <= 0x20 || c.unicode() == 0x7F || c == QLatin1Char('"')) printable = false;
    const QString upper = name.toUpper();
    // The name must come through ValidTableName unchanged, so nothing is repaired silently here.
    // The prefixes are compared in upper case, so "_kvr1" is refused too; SQLite reserves names
    // that begin with sqlite_.
    if (!printable || basUtil::ValidTableName(name) != name || name.size() > 8 ||
        upper.startsWith(QLatin1String("_KVR")) || upper.startsWith(QLatin1String("SQLITE")))
        return name + QStringLiteral(" is not a valid name for a standard: use at most 8 letters or digits, without "
                                     "blanks or the characters . ! ' [ ] \".");
    return {};
}

// Case is ignored in the search, but the result is the spelling in the database: "agc" finds a
// table AGC. An empty result means that there is no such table.
QString tableNamed(db::Database& db, const QString& name) {
    const QStringList names = db.tableNames();
    for (const QString& stored : names)
        if (stored.compare(name, Qt::CaseInsensitive) == 0) return stored;
    return {};
}

bool isCatalogued(db::Database& db, const QString& name) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM STDNAME WHERE StdFile = ?"), {name}).toInt() > 0;
}

// --- Catalogue and rows ---

QList<StandardDefinition> catalogue(db::Database& db) {
    QList<StandardDefinition> list;
    db::RowSet rs = db.openRowSet(QStringLiteral("SELECT * FROM STDNAME"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        StandardDefinition d;
        d.name = rs.value(QStringLiteral("StdFile")).toString();
        d.year = rs.value(QStringLiteral("Year")).toString();
        d.description = rs.value(QStringLiteral("Descript")).toString();
        for (int k = 0; k < kDesignators; ++k) {
            d.codes[k] = rs.value(QStringLiteral("D%1").arg(k + 1)).toString();
            d.texts[k] = rs.value(QStringLiteral("D%1Des").arg(k + 1)).toString();
        }
        list << d;
    }
    return list;
}

// Leaves definition untouched when the name is not found; loadCurrent and exportStandard pass an
// empty one and go on with it.
bool readDefinition(db::Database& db, const QString& name, StandardDefinition& definition) {
    const QList<StandardDefinition> all = catalogue(db);
    for (const StandardDefinition& d : all)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
            definition = d;
            return true;
        }
    return false;
}

// where and orderBy enter the SQL as they stand, while values belong in params and are bound in
// order. The table must have the standard layout, since rowOf reads by position.
QList<StandardRow> selectRows(db::Database& db, const QString& table, const QString& where, const QVariantList& params,
                              const QString& orderBy) {
    QString sql = QStringLiteral("SELECT * FROM ") + quoted(table);
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    if (!orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orderBy;
    QList<StandardRow> rows;
    db::RowSet rs = db.openRowSet(sql, params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) rows << rowOf(rs);
    return rows;
}

QList<StandardRow> rowsInIndexOrder(db::Database& db, const QString& table) {
    // Lo_Age runs downwards, so among rows that are otherwise equal 11-12 comes before 0-12.
    return selectRows(db, table, {}, {}, QStringLiteral("Distance, Stroke, Sex, I_R, Hi_age, Lo_Age DESC"));
}

// --- The current standard ---

QStringList designatorTable(const StandardDefinition& definition) {
    // A flat list of 39 texts, addressed as 13 x row + column: 0 to 11 hold the codes and 13 to 24
    // the texts. Entries 12 and 25 and the third row, from 26 on, stay empty.
    QStringList desig(3 * kDesigColumns);
    for (int k = 0; k < kDesignators; ++k) {
        const bool defined = !definition.codes.at(k).isEmpty();
        desig[k] = definition.codes.at(k);
        desig[kDesigColumns + k] = defined ? definition.texts.at(k) : QString();
    }
    return desig;
}

CurrentStandard noCurrent() {
    CurrentStandard none;
    none.desig = designatorTable(StandardDefinition());
    return none;
}

// A blank or unknown name gives the empty state of noCurrent. A table without a catalogue entry is
// still opened, with year, description and designators blank.
CurrentStandard loadCurrent(db::Database& db, const QString& name) {
    const QString stored = name.trimmed().isEmpty() ? QString() : tableNamed(db, name.trimmed());
    if (stored.isEmpty()) return noCurrent();
    CurrentStandard current;
    current.table = stored;
    current.rows = std::make_shared<db::TableCursor>(db.openTable(stored));
    current.rows->setIndex(QStringLiteral("Hi_Age"));
    StandardDefinition d;
    if (readDefinition(db, stored, d)) {
        current.year = d.year;
        current.description = d.description;
    }
    current.desig = designatorTable(d);
    return current;
}

// --- Creating, copying, editing and removing ---

Outcome GoodDesigs(const std::array<QString, kDesignators>& codes) {
    if (codes.at(0).trimmed().isEmpty())
        return refused(QStringLiteral("You must have at least one Designator or Copy another Standard File."), 0);
    // Each code is compared with the one before: for A, blank, C the test fails at i = 2 and
    // reports 1, the skipped line. Without gaps designatorCount, which stops at the first blank,
    // reaches every code.
    for (int i = 1; i < kDesignators; ++i)
        if (!codes.at(i).trimmed().isEmpty() && codes.at(i - 1).trimmed().isEmpty())
            return refused(QStringLiteral("You can't skip any lines when adding designators."), i - 1);
    Outcome o;
    o.ok = true;
    return o;
}

// Judges the trimmed upper-case form, so a caller has to store that same form, as createStandard
// and copyStandard do. Any table of that name blocks it, whether it is a standard or not.
Outcome checkNewStandardName(db::Database& db, const QString& typed) {
    const QString name = typed.trimmed().toUpper();
    const QString problem = nameProblem(name);
    if (!problem.isEmpty()) return refused(problem, 0);
    if (!tableNamed(db, name).isEmpty()) return refused(name + QStringLiteral(" already exists."), 0);
    Outcome o;
    o.ok = true;
    return o;
}

Outcome createStandard(db::Database& db, StandardDefinition definition) {
    definition.name = definition.name.trimmed().toUpper();
    Outcome o = checkNewStandardName(db, definition.name);
    if (!o.ok) return o;
    o = GoodDesigs(definition.codes);
    if (!o.ok) return o;
    definition.year = definition.year.trimmed();
    definition.description = definition.description.trimmed();
    try {
        db::Transaction t(db);
        writeDefinition(db, definition, definition.name);
        createStandardTable(db, definition.name);
        t.commit();
    } catch (const std::exception& e) {
        return refused(QStringLiteral("The standard could not be created: ") + failureText(e));
    }
    o.ok = true;
    o.current = definition.name;
    return o;
}

Outcome copyStandard(db::Database& db, const QString& source, StandardDefinition definition) {
    definition.name = definition.name.trimmed().toUpper();
    Outcome o = checkNewStandardName(db, definition.name);
    if (!o.ok) return o;
    const QString from = tableNamed(db, source.trimmed());
    StandardDefinition sourceDefinition;
    // The source needs all three: copyRows relies on the layout, and the designators come from the
    // catalogue entry.
    if (from.isEmpty() || !hasStandardsLayout(db, from) || !readDefinition(db, from, sourceDefinition))
        return refused(QStringLiteral("Error retrieving Copy From Standard Information"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoted(from)).toInt() == 0)
        return refused(QStringLiteral("No standards available to copy in selected file."));
    // The source's designators replace those passed in, because the copied times refer to them by
    // slot. Only name, year and description are the caller's, so GoodDesigs is not called here.
    definition.codes = sourceDefinition.codes;
    definition.texts = sourceDefinition.texts;
    definition.year = definition.year.trimmed();
    definition.description = definition.description.trimmed();
    int copied = 0;
    try {
        db::Transaction t(db);
        writeDefinition(db, definition, definition.name);
        createStandardTable(db, definition.name);
        // The new table is empty, so the source's Std keys can be taken over without a clash.
        copied = copyRows(db, from, definition.name);
        t.commit();
    } catch (const std::exception& e) {
        return refused(QStringLiteral("The standard could not be copied: ") + failureText(e));
    }
    o.ok = true;
    o.current = definition.name;
    o.count = copied;
    o.message = QString::number(copied) + QStringLiteral(" standards copied.");
    return o;
}

// Changes the entry of the standard and, when the name differs, moves its rows to a table of the
// new name. A difference in case alone is no rename, and the table keeps its spelling.
Outcome saveDefinition(db::Database& db, const QString& standard, StandardDefinition definition) {
    const QString old = standard.trimmed();
    definition.name = definition.name.trimmed().toUpper();
    if (definition.name.isEmpty()) return refused(nameProblem(definition.name), 0);
    Outcome o = GoodDesigs(definition.codes);
    if (!o.ok) return o;
    o.ok = true;
    // Name and designators are checked even without an entry to edit; the call then succeeds and
    // changes nothing.
    if (old.isEmpty() || !isCatalogued(db, old)) return o; // nothing to edit
    const QString oldTable = tableNamed(db, old);
    const bool renamed = definition.name.compare(old, Qt::CaseInsensitive) != 0;
    if (renamed) {
        const QString problem = nameProblem(definition.name);
        if (!problem.isEmpty()) return refused(problem, 0);
        if (!tableNamed(db, definition.name).isEmpty())
            return refused(definition.name + QStringLiteral(" already exists."), 0);
        // Without this test a rename would copy and then drop a table that is no standard.
        if (!oldTable.isEmpty() && !hasStandardsLayout(db, oldTable))
            return refused(old + QStringLiteral(" is not a time standard's table and cannot be renamed."));
    }
    // Codes are fitted to four characters, aligned right: "A" becomes "   A", and "ABCDE" loses
    // its first letter and becomes "BCDE". Blank codes stay as they are.
    for (QString& code : definition.codes)
        if (!code.trimmed().isEmpty()) code = code.size() > 4 ? code.right(4) : code.rightJustified(4, QLatin1Char(' '));
    try {
        db::Transaction t(db);
        // The old name finds the entry, which then receives the new one. The table follows by
        // create, copy and drop in that order, since the rows must be copied before the old table
        // goes.
        writeDefinition(db, definition, old);
        if (renamed && !oldTable.isEmpty()) {
            createStandardTable(db, definition.name);
            copyRows(db, oldTable, definition.name);
            db.dropTable(oldTable);
        }
        t.commit();
    } catch (const std::exception& e) {
        return refused(QStringLiteral("The standard's definition could not be saved: ") + failureText(e));
    }
    o.current = renamed ? definition.name : (oldTable.isEmpty() ? old : oldTable);
    return o;
}

Outcome removeStandard(db::Database& db, const QString& name) {
    // This refusal has no message, so a caller that shows messages must expect an empty one.
    if (name.trimmed().isEmpty()) return refused(QString());
    const QString stored = tableNamed(db, name.trimmed());
    try {
        db::Transaction t(db);
        db.execute(QStringLiteral("DELETE FROM STDNAME WHERE StdFile = ?"), {name.trimmed()});
        // A table that merely shares the name and lacks the standard layout is kept, though the
        // entry is deleted. If neither entry nor table exists the call still succeeds.
        if (!stored.isEmpty() && hasStandardsLayout(db, stored)) db.dropTable(stored);
        t.commit();
    } catch (const std::exception& e) {
        return refused(QStringLiteral("The standard could not be removed: ") + failureText(e));
    }
    Outcome o;
    o.ok = true;
    o.current = QString();
    return o;
}

// --- Rows ---

Outcome saveStandardRow(db::Database& db, const QString& table, const RowValues& v, qint32 ownKey) {
    const QString stored = tableNamed(db, table);
    if (stored.isEmpty()) return refused(QStringLiteral("Could not find standards file."));
    // The whole table is searched, so a row hidden by the browser's filters is found too.
    const QVariant other = db.scalar(QStringLiteral("SELECT Std FROM %1 WHERE Lo_Age = ? AND Hi_age = ? AND Sex = ? "
                                                    "AND Stroke = ? AND Distance = ? AND I_R = ?")
                                         .arg(quoted(stored)),
                                     {v.loAge, v.hiAge, v.sex, v.stroke, v.distance, v.kind});
    // A match on ownKey is the row being saved, so saving it unchanged passes. A new row comes
    // with ownKey 0, so a match with any other key refuses it, and that key goes back in count.
    if (!other.isNull() && other.toInt() != ownKey) {
        Outcome o = refused(QStringLiteral("That times standard already exists."));
        o.count = other.toInt();
        return o;
    }
    Outcome o;
    try {
        if (ownKey == 0) {
            db::TableCursor cursor = db.openTable(stored);
            cursor.addNew();
            // The new Std key is read after addNew and before update, and count returns the key,
            // not a number of rows.
            o.count = cursor.value(QStringLiteral("Std")).toInt();
            cursor.setValue(QStringLiteral("Lo_Age"), v.loAge);
            cursor.setValue(QStringLiteral("Hi_age"), v.hiAge);
            cursor.setValue(QStringLiteral("Distance"), v.distance);
            cursor.setValue(QStringLiteral("Stroke"), v.stroke);
            cursor.setValue(QStringLiteral("Sex"), v.sex);
            cursor.setValue(QStringLiteral("I_R"), v.kind);
            cursor.update();
        } else {
            // Only the six key fields are written, so the row's times stay. If no row has this key
            // nothing changes and the save is refused.
            const int changed = db.execute(QStringLiteral("UPDATE %1 SET Lo_Age = ?, Hi_age = ?, Distance = ?, Stroke = ?, "
                                                          "Sex = ?, I_R = ? WHERE Std = ?")
                                               .arg(quoted(stored)),
                                           {v.loAge, v.hiAge, v.distance, v.stroke, v.sex, v.kind, ownKey});
            if (changed == 0) return refused(QStringLiteral("No current record."));
            o.count = ownKey;
        }
    } catch (const std::exception& e) {
        return refused(failureText(e));
    }
    o.ok = true;
    return o;
}

// An unknown key deletes nothing. There is no Outcome and no catch here, so a database exception
// goes on to the caller.
void deleteStandardRow(db::Database& db, const QString& table, qint32 key) {
    db.execute(QStringLiteral("DELETE FROM %1 WHERE Std = ?").arg(quoted(tableNamed(db, table))), {key});
}

void setStandardTime(db::Database& db, const QString& table, qint32 key, bool faster, int slot, qint32 time) {
    // slot becomes part of a column name, so it is checked before the SQL is built; 0 to 35 are
    // valid.
    if (slot < 0 || slot >= kTimeSlots) throw Error(err::ItemNotFound, QStringLiteral("Item not found in this collection."));
    // Zero and negative times are stored as NULL, which timeOf turns back into 0 when the row is
    // read.
    db.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE Std = ?").arg(quoted(tableNamed(db, table)), quoted(timeField(faster, slot))),
               {time > 0 ? QVariant(time) : QVariant(), key});
}

// --- Files ---

QString optionsFolder(db::Database& db, const QString& field) {
    // A column name cannot be bound as a value and goes into the SQL as text, so only these two
    // names are let through.
    if (field != QLatin1String("ImportDir") && field != QLatin1String("ExportDir")) return {};
    const QString folder = db.scalar(QStringLiteral("SELECT %1 FROM OPTIONS").arg(field)).toString().trimmed();
    return !folder.isEmpty() && QDir(folder).exists() ? folder : QString();
}

QString importStartFolder(db::Database& db) {
    const QString folder = optionsFolder(db, QStringLiteral("ImportDir"));
    return folder.isEmpty() ? AppPaths::programFolder() : folder;
}

ImportName importNameStatus(db::Database& db, const QString& name, QString& reason) {
    reason = nameProblem(name);
    if (!reason.isEmpty()) return ImportName::Invalid;
    const QString stored = tableNamed(db, name);
    if (stored.isEmpty()) return ImportName::Free;
    // Both tests are needed, because importing over a Standard drops its table. A table that lacks
    // the entry or the layout is reported as OtherTable and stays.
    if (isCatalogued(db, stored) && hasStandardsLayout(db, stored)) return ImportName::Standard;
    reason = name + QStringLiteral(" is the name of a table of the database that is not a time standard.  Please "
                                   "choose another name.");
    return ImportName::OtherTable;
}

Outcome importStandard(db::Database& db, const QString& name, const StandardsFileContent& content,
                       const QString& year, const QString& description, bool overwrite) {
    QString reason;
    const ImportName status = importNameStatus(db, name, reason);
    if (status == ImportName::Invalid || status == ImportName::OtherTable) return refused(reason, 0);
    if (status == ImportName::Standard && !overwrite) return refused(name + QStringLiteral(" already exists."), 0);

    // Individual rows only, each key once; the unique index of the table would refuse a repeat.
    QList<StandardRow> rows;
    QSet<QString> keys;
    for (const StandardRow& r : content.rows) {
        if (r.kind != QLatin1String("I")) continue;
        // An individual 100 of stroke 2 for F, ages 11 to 12, gives "100|2|F|I|12|11". The first
        // row with a key wins, and later ones are left out whatever times they carry.
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6").arg(r.distance).arg(r.stroke).arg(r.sex, r.kind).arg(r.hiAge).arg(r.loAge);
        if (keys.contains(key)) continue;
        keys.insert(key);
        rows << r;
    }

    StandardDefinition d;
    d.name = name;
    d.year = year.trimmed();
    d.description = description.trimmed();
    d.codes = content.codes;
    d.texts = content.texts;
    try {
        db::Transaction t(db);
        // The old table is looked up and dropped inside the transaction, so its removal is
        // committed only together with the complete new standard.
        const QString existing = tableNamed(db, name);
        if (!existing.isEmpty()) db.dropTable(existing);
        // With name as the old name too, an overwritten standard has its entry updated instead of
        // gaining a second one.
        writeDefinition(db, d, name);
        createStandardTable(db, name);
        db::TableCursor cursor = db.openTable(name);
        for (const StandardRow& r : rows) {
            cursor.addNew();
            cursor.setValue(QStringLiteral("Distance"), r.distance);
            cursor.setValue(QStringLiteral("Stroke"), r.stroke);
            cursor.setValue(QStringLiteral("Lo_Age"), r.loAge);
            cursor.setValue(QStringLiteral("Hi_age"), r.hiAge);
            cursor.setValue(QStringLiteral("I_R"), r.kind);
            cursor.setValue(QStringLiteral("Sex"), r.sex);
            for (int n = 0; n < kTimeSlots; ++n) {
                if (r.faster.at(n) > 0) cursor.setValue(timeField(true, n), r.faster.at(n));
                if (r.slower.at(n) > 0) cursor.setValue(timeField(false, n), r.slower.at(n));
            }
            cursor.update();
        }
        t.commit();
    } catch (const std::exception& e) {
        return refused(QStringLiteral("The standard could not be imported; the database is as it was. ") + failureText(e));
    }
    Outcome o;
    o.ok = true;
    o.current = name;
    o.count = static_cast<int>(rows.size());
    // The message counts a row once for each of its three courses, while count holds rows: 40 rows
    // read as 120 standards.
    o.message = QStringLiteral("A Total of ") + QString::number(3 * rows.size()) + QStringLiteral(" standards were imported.");
    return o;
}

Outcome exportStandard(db::Database& db, const QString& name, const QString& folder, const QDate& today) {
    const QString chosen = name.trimmed();
    if (chosen.isEmpty()) return refused(QString());
    const QString stored = tableNamed(db, chosen);
    StandardDefinition d;
    if (!stored.isEmpty()) readDefinition(db, stored, d);
    bool isStd = true;
    // A table without a catalogue entry leaves d empty and counts 0 designators. A name without a
    // table also counts 0, so both end here, before stored is used in SQL.
    const QString ext = GetExtension(stored.isEmpty() ? 0 : d.designatorCount(), isStd);
    if (ext.isEmpty()) return withCurrent(refused(QStringLiteral("No Designators for selected file.")), stored);
    const QList<StandardRow> rows = rowsInIndexOrder(db, stored);
    if (rows.isEmpty())
        return withCurrent(refused(QStringLiteral("The standard ") + stored +
                       QStringLiteral(" has no standards to export.  No file was written.")), stored);
    QByteArray bytes;
    QString reason;
    // Variant and extension come from the same call, so content and file name agree: 9 designators
    // make a .STD file, 10 a .ST2 file.
    if (!writeStandardsFile(d, rows, isStd ? FileVariant::Std : FileVariant::St2, today, bytes, reason))
        return withCurrent(refused(reason + QStringLiteral("  No file was written.")), stored);

    QString path = folder;
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    path += stored + ext;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed export
    // leaves an earlier file of that name as it was. The size comparison also catches a short
    // write, and commit runs only after a full one.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    written = written && file.commit();
    if (!written) {
        // Read before cancelWriting, which sets an error of its own.
        const QString error = file.errorString();
        file.cancelWriting();
        return withCurrent(refused(QStringLiteral("Could not create export file ") + QDir::toNativeSeparators(path) +
                                   QStringLiteral(" (") + error + QStringLiteral(").  No file was written.")),
                           stored);
    }
    Outcome o;
    o.ok = true;
    o.current = stored;
    o.count = static_cast<int>(rows.size());
    o.path = path;
    o.message = QString::number(rows.size()) + QStringLiteral(" standards exported.");
    return o;
}

} // namespace kvr::standards
