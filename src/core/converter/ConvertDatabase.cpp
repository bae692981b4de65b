/*
 * Builds the empty database a conversion fills and looks after its files. OpenNewKVRFile clears
 * away an earlier file, then CreateConvertDatabase makes each missing table from a user table
 * definition adapted for the copy, with some indexes left out and extra fields added. The
 * remaining functions serve the run around that: conversion fields for the old work copies, status
 * texts, orphan removal before the splits relation, and placing or removing the finished files.
 * Problems are shown to the user here, so callers mostly get just false or a null pointer.
 */
#include "core/converter/ConvertDatabase.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/backup/SafeFiles.h"
#include "core/converter/Conversion.h"
#include "core/converter/ConverterFolders.h"
#include "core/schema/SchemaSupport.h"
#include "core/schema/TableBuilders.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kvr::converter {

using namespace schema::build;

namespace {

// A table definition without the indexes the conversion adds after the copy.
db::TableDef withoutIndexes(db::TableDef def) {
    def.indexes.clear();
    return def;
}

// The name is matched without regard to case; a field that is not in the definition is passed over
// silently.
void setDefault(db::TableDef& def, const QString& field, const QVariant& value) {
    for (db::FieldDef& f : def.fields)
        if (f.name.compare(field, Qt::CaseInsensitive) == 0) f.defaultValue = value;
}

// Without the defaults pass createIn gets an empty rule, and the definition's defaults are not
// reworked by applyUserFieldDefaults.
bool create(db::Database& database, const db::TableDef& def, const QString& creator, bool defaultsPass) {
    return createIn(database, def, creator, defaultsPass ? schema::DefaultsRule(schema::applyUserFieldDefaults)
                                                         : schema::DefaultsRule());
}

} // namespace

// The order matters: CreateConvertDatabase makes names[i] with creators[i], so a name added,
// removed or moved here needs the same change in that array.
const QStringList& convertTableNames() {
    static const QStringList names = {
        QStringLiteral("ATHINFO"),     QStringLiteral("ATHLETE"),   QStringLiteral("ATHRECR"),
        QStringLiteral("CODE"),        QStringLiteral("ENTRY"),     QStringLiteral("JOURNAL"),
        QStringLiteral("MEET"),        QStringLiteral("MTEVENT"),   QStringLiteral("MTEVENTE"),
        QStringLiteral("OPTIONS"),     QStringLiteral("FAVORITES"), QStringLiteral("TBLCOMMENTS"),
        QStringLiteral("TBLEVENTS"),   QStringLiteral("TBLHEALTH"), QStringLiteral("RESULT"),
        QStringLiteral("SPLITS"),      QStringLiteral("STDNAME"),   QStringLiteral("CUSTOMRPTS"),
        QStringLiteral("TBLWEBPAGES"),
    };
    return names;
}

// The indexes are left off because AddConvertedIndexes runs near the end of the conversion, after
// the rows have been copied and reworked. MeetID is an extra field beside the table's own Meet
// key.
db::TableDef convertMeetTableDef() {
    db::TableDef t = withoutIndexes(schema::meetTableDef());
    t.fields << lng(QStringLiteral("MeetID"));
    return t;
}

// RESULTID and RELAY exist only in the conversion's form of the table; the shared definition in
// the schema code stays untouched because the change is made on a copy.
db::TableDef convertResultTableDef() {
    db::TableDef t = withoutIndexes(schema::resultTableDef());
    t.fields << lng(QStringLiteral("RESULTID")) << boolean(QStringLiteral("RELAY"));
    return t;
}

db::TableDef convertSplitsTableDef() { return withoutIndexes(schema::splitsTableDef()); }

db::TableDef convertOptionsTableDef() {
    db::TableDef t = schema::optionsTableDef();
    t.fields.erase(std::remove_if(t.fields.begin(), t.fields.end(),
                                  [](const db::FieldDef& f) {
                                      return f.name.compare(QLatin1String("DbVersion"), Qt::CaseInsensitive) == 0;
                                  }),
                   t.fields.end());
    // These defaults are set before the table is created, so the defaults pass run by
    // CreateOptionsTable has the last word on them.
    setDefault(t, QStringLiteral("Course"), QStringLiteral("Y"));
    setDefault(t, QStringLiteral("RptUCase"), false);
    setDefault(t, QStringLiteral("UseLeadOff"), false);
    // The defaults pass then sets every Byte field's default to 0.
    setDefault(t, QStringLiteral("NoAge"), 1);
    setDefault(t, QStringLiteral("BackupCheck"), 7);
    setDefault(t, QStringLiteral("UpdateCheck"), 7);
    return t;
}

// Unlike the meet, result and splits tables, this one keeps the indexes of its shared definition
// and just gains a field.
db::TableDef convertTblEventsTableDef() {
    db::TableDef t = schema::tblEventsTableDef();
    t.fields << lng(QStringLiteral("OLDID"));
    return t;
}

db::TableDef convertTblCommentsTableDef() {
    db::TableDef t = schema::tblCommentsTableDef();
    t.fields << lng(QStringLiteral("OldResultID"));
    return t;
}

// Only the primary index is taken out; other indexes of the shared definition stay.
db::TableDef convertTblHealthTableDef() {
    db::TableDef t = schema::tblHealthTableDef();
    // Health records never get their primary index in a converted database.
    t.indexes.erase(std::remove_if(t.indexes.begin(), t.indexes.end(), [](const db::IndexDef& i) { return i.primary; }),
                    t.indexes.end());
    t.fields << lng(QStringLiteral("OLDID"));
    return t;
}

bool CreateMeetTable(db::Database& database) {
    return create(database, convertMeetTableDef(), QStringLiteral("CreateMeetTable"), true);
}
bool CreateOptionsTable(db::Database& database) {
    return create(database, convertOptionsTableDef(), QStringLiteral("CreateOptionsTable"), true);
}
bool CreatetblComments(db::Database& database) {
    return create(database, convertTblCommentsTableDef(), QStringLiteral("CreatetblComments"), true);
}
bool CreatetblEvents(db::Database& database) {
    return create(database, convertTblEventsTableDef(), QStringLiteral("CreatetblEvents"), true);
}
bool CreatetblHealth(db::Database& database) {
    return create(database, convertTblHealthTableDef(), QStringLiteral("CreatetblHealth"), true);
}
bool CreateResultTable(db::Database& database) {
    return create(database, convertResultTableDef(), QStringLiteral("CreateResultTable"), true);
}
// The one creator here that skips the defaults pass.
bool CreateSplitsTable(db::Database& database) {
    return create(database, convertSplitsTableDef(), QStringLiteral("CreateSplitsTable"), false);
}

// Returns true even when rows were passed over or the user left the procedure, so a missing code
// does not stop the new database from being created.
bool PopulateCodeTable(db::Database& database) {
    struct Row {
        int type;
        const char* abbr;
        const char* desc;
    };
    // A championship is typed "CHP" here and on every converted championship meet.
    static const Row rows[] = {{3, "CHP", "Championship"}, {3, "HS", "High School"}, {3, "AG", "Age Group"}};
    basErrors::ErrorExit exit(QStringLiteral("basSetup.PopulateCodeTable"));
    try {
        std::shared_ptr<db::TableCursor> code;
        exit.step([&] { code = std::make_shared<db::TableCursor>(database.openTable(QStringLiteral("CODE"))); });
        // The cursor is still null when opening CODE failed and the error was passed over; there
        // is nothing to fill then.
        if (!code) return true;
        for (const Row& row : rows)
            exit.step([&] {
                // A retry runs the whole step again, and the failed attempt may have left a
                // half-filled new row open. It is dropped before addNew starts a fresh one.
                if (code->editing()) code->cancelUpdate();
                code->addNew();
                code->setValue(QStringLiteral("Type"), row.type);
                code->setValue(QStringLiteral("Abbr"), QString::fromLatin1(row.abbr));
                code->setValue(QStringLiteral("Desc"), QString::fromLatin1(row.desc));
                code->update();
            });
        // Covers a last row that failed and was passed over, which no further step would cancel.
        if (code->editing()) code->cancelUpdate();
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
    }
    return true;
}

std::shared_ptr<db::Database> CreateConvertDatabase(const QString& path) {
    std::shared_ptr<db::Database> database =
        QFileInfo::exists(path) ? db::Database::open(path, db::OpenMode::Exclusive) : db::Database::create(path);
    // The new file is scratch until its compacted copy is written and synced at the end of the run.
    database->execute(QStringLiteral("PRAGMA synchronous = OFF"));
    using Creator = bool (*)(db::Database&);
    // Entries stand in the order of convertTableNames. The lambdas give functions with further
    // parameters the one plain signature, and the CODE entry also fills its table.
    static const Creator creators[] = {
        [](db::Database& d) { return basSetup::CreateAthInfoTable(d); },
        [](db::Database& d) { return basSetup::CreateAthleteTable(d); },
        [](db::Database& d) { return basSetup::CreateAthRecrTable(d, false); },
        [](db::Database& d) { return basSetup::CreateCodeTable(d, false) && PopulateCodeTable(d); },
        [](db::Database& d) { return basSetup::CreateEntryTable(d); },
        [](db::Database& d) { return basSetup::CreateJournalTable(d); },
        &CreateMeetTable,
        [](db::Database& d) { return basSetup::CreateMtEventTable(d); },
        [](db::Database& d) { return basSetup::CreateMtEventETable(d); },
        &CreateOptionsTable,
        [](db::Database& d) { return basSetup::CreateFavoritesTable(d); },
        &CreatetblComments,
        &CreatetblEvents,
        &CreatetblHealth,
        &CreateResultTable,
        &CreateSplitsTable,
        [](db::Database& d) { return basSetup::CreateStdNameTable(d); },
        [](db::Database& d) { return basSetup::CreateCustomRptsTable(d); },
        [](db::Database& d) { return basSetup::CreateWebPagesTable(d); },
    };
    const QStringList& names = convertTableNames();
    for (int i = 0; i < names.size(); ++i) {
        // In a file that already existed, tables found are kept as they are; for CODE that means
        // its rows are not added again.
        if (basSetup::TableExists(*database, names[i])) continue;
        // The first failure ends the build. The file is closed but stays on disk; ConvertFromKVR_I
        // removes it through RemoveConversionLeftovers.
        if (!creators[i](*database)) {
            MsgBox(QStringLiteral("Didn't create Database"), mb::OKOnly, kConverterTitle);
            database->close();
            return nullptr;
        }
    }
    return database;
}

// The file name must stay the same as the one in RemoveConversionLeftovers, or an abandoned
// database would be left behind.
QString NewKVRFilePath(const QString& workFolder) { return QDir(workFolder).filePath(QStringLiteral("KVRTEMP.MDB")); }

// Returns null when the old file cannot be removed or the new one cannot be made. *newPath is set
// in either case, before the first attempt.
std::shared_ptr<db::Database> OpenNewKVRFile(const QString& workFolder, QString* newPath) {
    const QString path = NewKVRFilePath(workFolder);
    if (newPath) *newPath = path;
    // A file left by an earlier run goes first, so a run never continues another.
    int lastNumber = -1;
    // exists() follows links and reports a dangling one as absent, hence the separate link test.
    // Each failed removal goes to the error handler, and only Retry comes round again.
    while (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        QFile file(path);
        if (file.remove()) break;
        const Error error(err::PermissionDenied, QStringLiteral("Permission denied"));
        // The last argument marks a repeated error: lastNumber starts at -1, so it is false for
        // the first failure and true once a retry fails with the same number.
        if (basErrors::HandleAtExit(QStringLiteral("basRVConvert.OpenNewKVRFile"), error,
                                    error.number() == lastNumber) != basErrors::Retry)
            return nullptr;
        lastNumber = error.number();
    }
    try {
        return CreateConvertDatabase(path);
    } catch (const std::exception& e) {
        // A file that cannot be made at all (a full disk, say) is named, or Start Conversion would
        // seem to do nothing.
        MsgBox(QStringLiteral("Didn't create Database") + QLatin1Char('\r') + basErrors::toError(e).description(),
               mb::OKOnly, kConverterTitle);
        return nullptr;
    }
}

// The second pattern matches the names workCopyPath gives, such as KVR3-work.db. ConvertFromKVR_I
// closes the new database before calling this.
void RemoveConversionLeftovers(const QString& workFolder) {
    backup::RemoveUnlockedDatabases(workFolder, {QStringLiteral("KVRTEMP.MDB"), QStringLiteral("KVR*-work.db")});
}

void RemoveConverterLeftoversAtStart(const QString& workFolder) {
    RemoveConversionLeftovers(workFolder);
    backup::RemoveConverterLeftovers(AppPaths::programFolder(), workFolder, AppPaths::dataFolder());
}

// *why is filled by replaceFileFrom alone, which is not called for an empty path or a missing
// file. The clean-up covers the work copy's whole folder, so leftover work copies of old databases
// go too.
bool PlaceConvertedDatabase(const QString& workCopy, const QString& target, QString* why) {
    const bool placed = !workCopy.isEmpty() && QFileInfo(workCopy).isFile() && backup::replaceFileFrom(workCopy, target, why, backup::kConvertedCopyTag);
    // The work copy is a whole copy of the family: it goes whether or not it was placed.
    if (!workCopy.isEmpty()) RemoveConversionLeftovers(QFileInfo(workCopy).absolutePath());
    return placed;
}

// A field that already exists counts as success, whatever its type. fieldType is the number of a
// db::FieldType, and size matters for Text only. After a false the conversion runs on, but its
// result is discarded.
bool AddConversionField(db::Database& old, const QString& table, int fieldType, const QString& field, int size) {
    try {
        if (old.fieldExists(table, field)) return true;
        db::FieldDef def;
        def.name = field;
        def.type = static_cast<db::FieldType>(fieldType);
        if (def.type == db::FieldType::Text) {
            def.size = size;
            def.allowZeroLength = true;
        }
        old.addField(table, def);
        return true;
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Problem adding Field: ") + field + QStringLiteral(" to Table: ") + table +
                   QStringLiteral("."),
               mb::OKOnly, kConverterTitle);
        return false;
    }
}

void ShowConvertStatus(ConvertProgress* progress, const QString& text, const QString& table) {
    if (progress) progress->status(text, table);
}

bool CleanupSplits(db::Database& database, ConvertProgress* progress) {
    return basErrors::guarded(
        QStringLiteral("basRVConvert.CleanupSplits"),
        [&] {
            ShowConvertStatus(progress, QStringLiteral("Cleaning up Splits"), QStringLiteral("SPLIT"));
            // One transaction holds both deletions, so results are not removed without their
            // splits.
            db::Transaction transaction(database);
            // Results go first, because their splits become orphans only then: if result 12 names
            // a missing meet, this removes it and the next statement removes the splits with
            // SplitID 12. In the opposite order those splits would remain. A result with a Null
            // MEET matches no meet and is deleted as well.
            database.execute(QStringLiteral(
                "DELETE FROM RESULT WHERE NOT EXISTS (SELECT * FROM MEET AS M WHERE RESULT.MEET = M.Meet)"));
            database.execute(QStringLiteral(
                "DELETE FROM SPLITS WHERE NOT EXISTS (SELECT * FROM RESULT AS R WHERE SPLITS.SplitID = R.RESULT)"));
            transaction.commit();
            return true;
        },
        [] { return false; });
}

bool AddSplitRelationship(db::Database& database, ConvertProgress* progress) {
    // Orphaned splits have to go before the relation is created, since it ties each split to a
    // result. The relation is attempted even when the clean-up failed, but true is returned only
    // when both succeeded.
    const bool cleaned = CleanupSplits(database, progress);
    return basErrors::guarded(
        QStringLiteral("basRVConvert.AddSplitRelationship"),
        [&] {
            database.createRelation(schema::resultsSplitsRelation());
            return cleaned;
        },
        [] { return false; });
}

} // namespace kvr::converter
