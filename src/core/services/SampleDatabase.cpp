/*
 * Turns a text script into a ready-made database file and hands out throwaway copies of it as the
 * demo. The script is parsed into sections, which the build walks several times: for the standards
 * tables, for the standards files to import, and last for plain rows, before the swims are ranked.
 * Opening the demo first refreshes the template if need be, then copies it, opens the copy through
 * the workspace or a hook, and clears files left from an earlier visit. The session's gDemoOpen
 * flag links opening from the menu with the later clean-up on leaving.
 */
#include "core/services/SampleDatabase.h"
#include "core/services/Workspace.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/results/Ranking.h"
#include "core/schema/StandardsTables.h"
#include "core/schema/Upgrade.h"
#include "core/schema/UserTables.h"
#include "core/standards/StandardsImportFile.h"
#include "core/standards/StandardsStore.h"
#include "core/workouts/engine/GroupSelection.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QRegularExpression>

#include <filesystem>
#include <optional>

namespace kvr::services {

namespace {

const QString kTemplateName = QStringLiteral("KVR-E-Util.ovs");
const QString kDemoName = QStringLiteral("DEMO.MDB");
// Looked up relative to the program folder; kShippedScript is the Qt resource that
// SampleScriptPath falls back on when no such file is there.
const QString kScriptName = QStringLiteral("sample/demo-data.txt");
const QString kShippedScript = QStringLiteral(":/program/sample/demo-data.txt");
// Sections for this table are handled twice: createStandards makes each catalogue row, and addRows
// then updates that row instead of inserting another.
const QString kStdNameTable = QStringLiteral("STDNAME");
// Not a table: its rows name standards files of the program folder to import.
const QString kStandardsFileSection = QStringLiteral("Standards File");

// Being noreturn, it may stand as the last statement of a function that returns a value, as in
// fieldValue and fieldOf. Lines are counted from 1.
[[noreturn]] void badLine(int line, const QString& what) {
    throw Error(err::TypeMismatch, QStringLiteral("Sample data, line %1: %2").arg(line).arg(what));
}

bool isStandardsFileSection(const SampleSection& section) {
    return section.table.compare(kStandardsFileSection, Qt::CaseInsensitive) == 0;
}

// The standards files a script's "Standards File" rows name: the program folder's copies, or the
// ones built into the program.
QStringList standardsFilesOf(const QList<SampleSection>& sections) {
    QStringList paths;
    for (const SampleSection& section : sections) {
        if (!isStandardsFileSection(section)) continue;
        // The column name must match in exact letter case here, unlike the section's name, which
        // is compared without regard to case.
        const int file = section.columns.indexOf(QStringLiteral("File"));
        if (file < 0) badLine(section.columnsLine, QStringLiteral("Standards File needs File"));
        for (qsizetype r = 0; r < section.rows.size(); ++r) {
            const QString name = section.rows.at(r).at(file);
            // Only a bare file name passes, so a row cannot lead out of the program folder:
            // "a/b.txt", "a\b.txt", "../b.txt" and an empty cell are all refused with the row's
            // own line.
            if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
                name.startsWith(QLatin1Char('.')))
                badLine(section.lines.at(r), QStringLiteral("%1 is not the name of a file of the program folder").arg(name));
            paths << AppPaths::shippedFile(name);
        }
    }
    return paths;
}

// The files kept beside the sample database under its name go with each fresh copy: the workout
// notes (and the copies their compaction keeps), since the copy hands out the same workout numbers
// again, and the report users chosen, since a fresh copy starts with its own choices.
void clearDemoFiles(const Session& s) {
    for (const QString& kind : {QStringLiteral("W"), QStringLiteral("M")}) {
        // The paths are worked out from the session, so this has to run once the demo copy is the
        // current database.
        const QString notes = basDKUtil::NotesFileName(s, kind);
        QFile::remove(notes);
        // The last four characters give way to "Old.txt", so a path ending in "X.txt" leads to one
        // ending in "XOld.txt".
        QFile::remove(notes.chopped(4) + QStringLiteral("Old.txt"));
    }
    for (const int kind : {5, 6})
        QFile::remove(basDKUtil::GroupSelectionPath(s, kind, QStringLiteral("Logbook")));
}

// Compares absolute paths as text, so neither file has to exist. An empty path matches nothing,
// not even another empty one.
bool sameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// A time written m:ss.hh or ss.hh, in hundredths.
std::optional<qint64> timeValue(const QString& text) {
    // Two decimals are required, so "59.8" and "59" are not times. "1:02.35" gives 1 * 6000 + 2 *
    // 100 + 35 = 6235, and "59.80" gives 5980.
    static const QRegularExpression pattern(QStringLiteral("^(?:(\\d+):)?(\\d{1,2})\\.(\\d{2})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return std::nullopt;
    const qint64 minutes = m.captured(1).isEmpty() ? 0 : m.captured(1).toLongLong();
    const qint64 seconds = m.captured(2).toLongLong();
    // Seconds are held below 60 only when minutes are written: "1:75.10" is refused, while "75.10"
    // is 7510.
    if (!m.captured(1).isEmpty() && seconds > 59) return std::nullopt;
    return minutes * 6000 + seconds * 100 + m.captured(3).toLongLong();
}

// The value of one script text for a field of the given type.
QVariant fieldValue(const QString& text, const db::FieldDef& field, int line) {
    // Two quote marks in the script ask for an empty text. A cell with nothing in it means
    // something else: addRows skips it before coming here.
    if (text == QLatin1String("\"\"")) {
        if (field.type != db::FieldType::Text && field.type != db::FieldType::Memo)
            badLine(line, QStringLiteral("\"\" in the non-text field %1").arg(field.name));
        return QStringLiteral("");
    }
    switch (field.type) {
    case db::FieldType::Text:
    case db::FieldType::Memo:
        return text;
    case db::FieldType::Byte:
    case db::FieldType::Integer:
    case db::FieldType::Long: {
        // The time form is tried before the whole number, so "59.80" in a whole-number field is
        // stored as 5980 rather than refused, while "59" has no decimals and stays 59.
        if (const auto hundredths = timeValue(text)) return *hundredths;
        bool ok = false;
        const qint64 value = text.toLongLong(&ok);
        if (!ok)
            badLine(line, QStringLiteral("%1 is not a whole number or a time (%2)").arg(text, field.name));
        return value;
    }
    case db::FieldType::Single:
    case db::FieldType::Double:
    case db::FieldType::Currency: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok) badLine(line, QStringLiteral("%1 is not a number (%2)").arg(text, field.name));
        return value;
    }
    case db::FieldType::Date: {
        // Each form must match the whole text, so "2001-02-03 08:30" fails as a date and is picked
        // up by the date-and-time form below.
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) return date;
        const QDateTime dateTime = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
        if (dateTime.isValid()) return dateTime;
        const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
        if (time.isValid()) return time; // a time of day: the zero date with that time
        badLine(line, QStringLiteral("%1 is not a date or time (%2)").arg(text, field.name));
    }
    case db::FieldType::Boolean:
        if (text == QLatin1String("True")) return true;
        if (text == QLatin1String("False")) return false;
        // badLine does not return, so control cannot run on into the next case.
        badLine(line, QStringLiteral("%1 is not True or False (%2)").arg(text, field.name));
    case db::FieldType::LongBinary:
        break;
    }
    // Reached by binary fields, which have no text form in a script; the cases above have returned
    // or thrown.
    badLine(line, QStringLiteral("the field %1 cannot be written from a script").arg(field.name));
}

// Makes an SQL identifier, doubling inner quote marks: a"b becomes "a""b". Names with spaces or
// SQL keywords can then be used as they are.
QString quoted(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The stored field of a table for a column name of the script (any letter case).
const db::FieldDef& fieldOf(const db::TableDef& def, const QString& column, int line) {
    // The reference returned points into def, so def must outlive whatever use is made of it.
    for (const db::FieldDef& f : def.fields)
        if (f.name.compare(column, Qt::CaseInsensitive) == 0) return f;
    badLine(line, QStringLiteral("the table %1 has no field %2").arg(def.name, column));
}

// Each standards file the script names is imported as the import window does, under the name of
// its file.
void importStandardsFiles(db::Database& database, const QList<SampleSection>& sections) {
    for (const QString& path : standardsFilesOf(sections)) {
        standards::FileVariant variant;
        QString name, reason;
        standards::StandardsFileContent content;
        // The first call settles the variant the second one reads with. The second is skipped when
        // the first fails, so reason still holds the first failure's text.
        if (!standards::chooseImportFile(path, variant, name, reason) ||
            !standards::loadStandardsFile(path, variant, content, reason))
            throw Error(err::FileNotFound, QStringLiteral("Standards file %1: %2").arg(path, reason));
        const standards::Outcome imported =
            standards::importStandard(database, name, content, content.year, content.description, false);
        // One refused standard ends the whole build: BuildSampleDatabase catches the error and
        // discards the unfinished file.
        if (!imported.ok) throw Error(err::GeneralDatabase, QStringLiteral("Standard %1: %2").arg(name, imported.message));
    }
}

// Each standard of the script gets its table and catalogue row through the standards code. Runs
// before the data transaction, since creating a table cannot be part of one.
void createStandards(db::Database& database, const QList<SampleSection>& sections) {
    for (const SampleSection& section : sections) {
        if (section.table.compare(kStdNameTable, Qt::CaseInsensitive) != 0) continue;
        // Gives -1 for a column the section lacks; the cell lookup below turns that into an empty
        // text, so only StdFile is required.
        const auto column = [&](const QString& name) { return section.columns.indexOf(name); };
        const int file = column(QStringLiteral("StdFile"));
        if (file < 0) badLine(section.columnsLine, QStringLiteral("STDNAME needs StdFile"));
        for (qsizetype r = 0; r < section.rows.size(); ++r) {
            const QStringList& row = section.rows.at(r);
            // A missing column, an empty cell and a pair of quote marks all come out as an empty
            // text. Indexing the row is in range because ParseSampleScript gives it as many cells
            // as there are columns.
            const auto cell = [&](const QString& name) {
                const int i = column(name);
                return i < 0 || row.at(i) == QLatin1String("\"\"") ? QString() : row.at(i);
            };
            const QString name = row.at(file);
            if (!schema::CreateStandardsTable(database, name))
                throw Error(err::GeneralDatabase, QStringLiteral("Standard %1 not created").arg(name));
            // Row 0 of the designator table holds the codes AddstandardDefinitionr writes.
            QStringList desig(39);
            // Columns D1 to D12 fill entries 0 to 11; the other 27 of the 39 entries stay empty.
            for (int k = 0; k < 12; ++k)
                desig[k] = cell(QStringLiteral("D%1").arg(k + 1));
            schema::AddstandardDefinitionr(database, desig, name, cell(QStringLiteral("Year")),
                                           cell(QStringLiteral("Descript")));
            // The catalogue row is confirmed by counting. None means it was not written, and two
            // mean the name was already there; either stops the build, since addRows later finds
            // the row by StdFile alone.
            if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM STDNAME WHERE StdFile = ?"), {name})
                    .toInt() != 1)
                throw Error(err::GeneralDatabase, QStringLiteral("Standard %1 not catalogued").arg(name));
        }
    }
}

// Adds the script's rows; STDNAME rows complete the catalogue rows made by createStandards.
void addRows(db::Database& database, const QList<SampleSection>& sections) {
    for (const SampleSection& section : sections) {
        if (isStandardsFileSection(section)) continue;
        // Checked before the definition is read, so that an unknown table is reported with the
        // line of its heading.
        if (!database.tableExists(section.table))
            badLine(section.tableLine, QStringLiteral("no table %1 in the database").arg(section.table));
        const db::TableDef def = database.tableDef(section.table);
        // These pointers lead into def, which has to stay alive and unchanged while the section's
        // rows are added. Entry c belongs to script column c.
        QList<const db::FieldDef*> fields;
        for (const QString& column : section.columns)
            fields << &fieldOf(def, column, section.columnsLine);
        const bool catalogue = def.name.compare(kStdNameTable, Qt::CaseInsensitive) == 0;
        // For the catalogue the column is sure to be found, as createStandards has already refused
        // a STDNAME section without it. For other tables -1 matches no column index.
        const int keyColumn = catalogue ? section.columns.indexOf(QStringLiteral("StdFile")) : -1;

        for (qsizetype r = 0; r < section.rows.size(); ++r) {
            const QStringList& row = section.rows.at(r);
            const int line = section.lines.at(r);
            QStringList names;
            db::Params values;
            for (qsizetype c = 0; c < row.size(); ++c) {
                // The key column is left out of the SET list because it goes into the WHERE clause
                // instead.
                if (row.at(c).isEmpty() || c == keyColumn) continue; // unset: the field's default
                names << quoted(fields.at(c)->name);
                values << fieldValue(row.at(c), *fields.at(c), line);
            }
            if (catalogue) {
                // A row that gives only its StdFile has nothing to complete, and an empty SET list
                // would not be valid SQL.
                if (names.isEmpty()) continue;
                QStringList sets;
                for (const QString& n : names)
                    sets << n + QStringLiteral(" = ?");
                // The key must come last, since its mark is the last in the statement. With Year
                // and Descript filled in, the values run Year, Descript, StdFile.
                values << row.at(keyColumn);
                database.execute(QStringLiteral("UPDATE STDNAME SET %1 WHERE StdFile = ?")
                                     .arg(sets.join(QStringLiteral(", "))),
                                 values);
                continue;
            }
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            // A database error is raised again with the script line in front, so the log shows
            // which row was refused.
            try {
                database.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(quoted(def.name), names.join(QStringLiteral(", ")),
                                          marks.join(QStringLiteral(", "))),
                                 values);
            } catch (const Error& e) {
                badLine(line, e.description());
            }
        }
    }
}

QString readScript(const QString& path) {
    QFile file(path);
    // Text mode turns CR LF line ends into a single LF, which is what ParseSampleScript splits on.
    // Resource paths beginning with ":/" open the same way as files.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(err::FileNotFound, QStringLiteral("File not found: ") + path);
    return QString::fromUtf8(file.readAll());
}

// Opens path as the start-up window does for another database: open, upgrade, settings.
bool openAsFromSetup(Workspace& workspace, const QString& path) {
    // The order matters: the upgrade works on the database just opened, and the settings are
    // loaded only after it, from the upgraded database.
    if (!workspace.openDatabase(path)) return false;
    basSetup::UpgradeDatabase(workspace.database());
    sessions::LoadDatabaseSettings(workspace.session());
    return true;
}

} // namespace

QString SampleTemplatePath() {
    return AppPaths::programFile(kTemplateName);
}

QString DemoCopyPath() {
    return AppPaths::programFile(kDemoName);
}

QString SampleScriptPath() {
    const QString installed = AppPaths::programFile(kScriptName);
    return QFileInfo::exists(installed) ? installed : kShippedScript;
}

// Reads in two states: after a "[name]" heading, wantColumns makes the next line the column names;
// later lines are rows until the next heading. The lines "[A]", "X|Y", "1|2" give one section A
// with two columns and one row.
QList<SampleSection> ParseSampleScript(const QString& text) {
    QList<SampleSection> sections;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool wantColumns = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Blank and remark lines count too, so the number agrees with what a text editor shows.
        const int line = int(i + 1);
        const QString trimmed = lines.at(i).trimmed();
        // "#" opens a remark only at the start of a line; further along it is ordinary cell text.
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (!trimmed.endsWith(QLatin1Char(']')) || trimmed.size() < 3)
                badLine(line, QStringLiteral("bad table name"));
            if (wantColumns) badLine(line, QStringLiteral("a table without columns"));
            SampleSection section;
            section.table = trimmed.mid(1, trimmed.size() - 2).trimmed();
            section.tableLine = line;
            sections << section;
            wantColumns = true;
            continue;
        }
        if (sections.isEmpty()) badLine(line, QStringLiteral("a row before any table"));
        // There is no escape for "|", so a cell cannot contain one. Empty cells are kept: "a||b"
        // gives three cells and "a|" gives two.
        QStringList cells = trimmed.split(QLatin1Char('|'));
        for (QString& cell : cells)
            cell = cell.trimmed();
        SampleSection& section = sections.last();
        if (wantColumns) {
            for (const QString& column : cells)
                if (column.isEmpty()) badLine(line, QStringLiteral("an empty column name"));
            section.columns = cells;
            section.columnsLine = line;
            wantColumns = false;
            continue;
        }
        // Later code indexes the rows by column position without checking again, and relies on
        // this equality.
        if (cells.size() != section.columns.size())
            badLine(line,
                    QStringLiteral("%1 values for %2 columns").arg(cells.size()).arg(section.columns.size()));
        // rows and lines grow together, so entry r of one always belongs to entry r of the other.
        section.rows << cells;
        section.lines << line;
    }
    // Catches a heading that ends the script, which the check at the next heading cannot see.
    if (wantColumns) badLine(int(lines.size()), QStringLiteral("a table without columns"));
    return sections;
}

bool BuildSampleDatabase(const QString& templatePath, const QString& scriptPath) {
    // Lies in the same folder as the target, so the final step is a rename within one file system
    // and not a copy.
    const QString building = templatePath + QStringLiteral(".new");
    const auto removeBuilding = [&] {
        QFile::remove(building);
        // The name is that of SQLite's rollback journal. One left behind must not be taken as
        // belonging to a new file of the same name.
        QFile::remove(building + QStringLiteral("-journal"));
    };
    // Clears what an interrupted build may have left, so that the new database starts from
    // nothing.
    removeBuilding();
    bool done = false;
    try {
        // The script is parsed before a database is created, so a line of bad format fails the
        // build early.
        const QList<SampleSection> sections = ParseSampleScript(readScript(scriptPath));
        {
            // The template is built apart from the session's database; a new database's options
            // count lead-off legs with the individual swims.
            const bool useLeadOff = true;
            const std::shared_ptr<db::Database> built = basSetup::CreateNewDatabase(building);
            // Closes the file at the end of this block, on success and on failure alike, and so
            // before the rename or removal further down. Errors are swallowed because one leaving
            // a guard's destructor would end the program.
            const auto closeTemplate = qScopeGuard([&built] {
                if (!built) return;
                try {
                    built->close();
                } catch (...) {
                }
            });
            // The schema code reports its own failures.
            if (built && basSetup::CheckUserTables(*built)) {
                db::Database& database = *built;
                // Standards come first: addRows needs their tables in place, and its STDNAME
                // updates need the catalogue rows.
                createStandards(database, sections);
                importStandardsFiles(database, sections);
                {
                    // Covers the script's rows only; the commit is reached when all of them have
                    // gone in.
                    db::Transaction transaction(database);
                    addRows(database, sections);
                    transaction.commit();
                }
                // Ranking follows the commit because it works on the swims the script has just
                // added. Only after both calls does the build count as done.
                results::AddRank(database, useLeadOff, nullptr);
                results::AddRankIndividualRelayLeg(database, nullptr);
                done = true;
            }
        }
        if (done) {
            // Replaces an older template in one step.
            std::error_code ec;
            std::filesystem::rename(QFile::encodeName(building).toStdString(),
                                    QFile::encodeName(templatePath).toStdString(), ec);
            if (ec)
                throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + templatePath);
        }
    } catch (const std::exception& e) {
        // Logged; the caller tells the user.
        basErrors::LogError(QStringLiteral("basUtil.BuildSampleDatabase"), basErrors::toError(e));
        // Needed for a failed rename, where done is already true; without it the unfinished file
        // would stay and the caller would be told of success.
        done = false;
    }
    if (!done) removeBuilding();
    return done;
}

bool EnsureSampleTemplate() {
    const QString templatePath = SampleTemplatePath();
    const QFileInfo current(templatePath);
    // Equal file times count as up to date; only a strictly newer script or standards file causes
    // a rebuild.
    const QFileInfo script(SampleScriptPath());
    // The template is built again when the script or a standards file it imports is newer.
    bool upToDate = current.exists() && current.lastModified() >= script.lastModified();
    if (upToDate) {
        try {
            // The script is parsed here only to learn which standards files it names, and only
            // while the template still looks current.
            for (const QString& path : standardsFilesOf(ParseSampleScript(readScript(script.filePath()))))
                if (QFileInfo(path).lastModified() > current.lastModified()) upToDate = false;
        } catch (const std::exception&) {
            // A script that cannot be read is reported when it is built.
        }
    }
    if (upToDate) return true;
    // The result is ignored on purpose of the check below: when a rebuild fails, an older template
    // that is still there goes on being used.
    if (script.exists()) BuildSampleDatabase(templatePath, script.filePath());
    // Asks the disk again, because current may hold what it read before the build.
    return QFileInfo::exists(templatePath);
}

bool OpenDemoDatabase(Workspace& workspace, const DemoHooks& hooks) {
    Session& s = workspace.session();
    if (!EnsureSampleTemplate()) {
        MsgBox(QStringLiteral("No Demo File available"), mb::OKOnly);
        return false;
    }

    // A fresh copy every time: whatever the last visit changed is gone.
    const QString demo = DemoCopyPath();
    const bool copied = basErrors::guarded(
        QStringLiteral("basUtil.OpenDemoDatabase"),
        [&] {
            // QFile::copy does not overwrite, so the previous copy has to go first.
            if (QFile::exists(demo) && !QFile::remove(demo))
                throw Error(err::PermissionDenied, QStringLiteral("Permission denied: ") + demo);
            if (!QFile::copy(SampleTemplatePath(), demo))
                throw Error(err::PathFileAccess, QStringLiteral("Path/File access error: ") + demo);
            // The copy takes over the template's permissions. If that file is read-only, the demo
            // could not be changed without the owner's write permission added here.
            QFile::setPermissions(demo, QFile::permissions(demo) | QFile::WriteOwner | QFile::ReadOwner);
            return true;
        },
        [] { return false; });
    if (!copied) return false;

    if (!QFile::exists(demo)) MsgBox(QStringLiteral("That file no longer exists."), mb::OKOnly);

    // A reported success is not enough: the session must also have a database open, and its path
    // must be the demo copy.
    const bool opened = (hooks.openDatabase ? hooks.openDatabase(demo) : openAsFromSetup(workspace, demo)) && s.gDBOpen &&
                        s.gDB && sameFile(s.gDB->path(), demo);
    if (opened) {
        // Done before the user can choose a swimmer, so that nothing from an earlier visit is met
        // there.
        clearDemoFiles(s);
        if (hooks.showWelcome) hooks.showWelcome();
        MsgBox(QStringLiteral("Database '") + s.gDBName + QStringLiteral("' has been opened."), mb::OKOnly,
               QStringLiteral("Database Opened"));
        if (hooks.chooseSwimmer) hooks.chooseSwimmer();
    } else {
        // The open has said why; the database that was current stays so, and the copy goes.
        const bool stillOpen = s.gDB && s.gDB->isOpen();
        workspace.nameClosedDatabase({});
        // The copy is deleted unless it is itself the open database, as it can be when a hook
        // opened it and still reported failure.
        if (!stillOpen || !sameFile(s.gDB->path(), demo)) QFile::remove(demo);
    }
    // Runs after a failure too, so the menus follow whatever database state the attempt ended in.
    if (hooks.enableMenus) hooks.enableMenus(s.gDBOpen, !s.gDBPath.isEmpty());
    return opened;
}

bool OpenDemoFromMenu(Workspace& workspace, const DemoHooks& hooks) {
    Session& s = workspace.session();
    if (s.gDemoOpen) {
        MsgBox(QStringLiteral("Demo Database is already opened."), mb::OKOnly);
        return false;
    }
    // The flag is what LeaveDemoDatabase goes by: unless it is set, leaving does nothing and the
    // copy stays on disk.
    if (OpenDemoDatabase(workspace, hooks)) s.gDemoOpen = true;
    return true;
}

bool LeaveDemoDatabase(Session& s) {
    if (!s.gDemoOpen) return false;
    const QString demo = DemoCopyPath();
    // The flag alone cannot tell whether the demo is still in use, so the open file is compared.
    // When switching, call this after the other database is open; called earlier, it returns here
    // and keeps the copy.
    if (s.gDB && s.gDB->isOpen() && sameFile(s.gDB->path(), demo)) return false;
    MsgBox(QStringLiteral("Changes to the KVR-E Demo Database have not beed saved."), mb::OKOnly);
    QFile::remove(demo);
    s.gDemoOpen = false;
    return true;
}

} // namespace kvr::services
