/*
 * Moves table data between a staging database and a handheld .PDB file, in both directions. Either
 * way the rows pass through a pdb::Table held in memory as text, with yes/no values as "1", "0" or
 * empty. Writing reads SFTable, closes the database, encodes and then saves; reading decodes the
 * complete file before it creates a database. Failures, including thrown standard exceptions, come
 * back as a reason text through the why pointer.
 */
#include "core/handheld/HandheldFiles.h"

#include "core/handheld/HandheldTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/pdb/PdbFile.h"
#include "platform/pdb/PdbTable.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace kvr::handheld {

namespace {

QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

// Stores the reason when the caller asked for one and returns an empty text, so a failing path in
// WriteHandheldFile can report and return in one statement.
QString failed(QString* why, const QString& text) {
    if (why) *why = text;
    return {};
}

} // namespace

QString WriteHandheldFile(const QString& stagingPath, const QString& databaseName, const QString& outputFolder,
                          QString* why) {
    try {
        pdb::Table table;
        {
            // The inner block ends the use of the staging database before encoding starts, so the
            // file is not held open while the handheld file is built.
            auto database = db::Database::open(stagingPath, db::OpenMode::Shared);
            const db::TableDef def = database->tableDef(StagingTable());
            QStringList names;
            for (const db::FieldDef& f : def.fields) {
                pdb::Column c;
                c.name = f.name;
                // Only Boolean fields become yes/no columns, with width 0; a field of another type
                // travels as text with its declared size.
                c.yesNo = f.type == db::FieldType::Boolean;
                c.width = c.yesNo ? 0 : f.size;
                table.columns.append(c);
                names << quoted(f.name);
            }
            db::RowSet rows = database->openRowSet(QStringLiteral("SELECT %1 FROM SFTable").arg(names.join(QLatin1Char(','))));
            for (; !rows.eof(); rows.moveNext()) {
                QStringList row;
                for (int i = 0; i < table.columns.size(); ++i) {
                    // Null becomes an empty text, also in a yes/no column, so an unset value stays
                    // distinct from "0". ConvertHandheldFile turns it back into null for yes/no
                    // columns.
                    const QVariant v = rows.value(i);
                    if (!v.isValid() || v.isNull())
                        row << QString();
                    else if (table.columns[i].yesNo)
                        row << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
                    else
                        row << v.toString();
                }
                table.rows.append(row);
            }
            database->close();
        }
        pdb::File file;
        file.name = databaseName.toLatin1();
        file.version = kHandheldVersion;
        file.type = "DATA";
        file.creator = HandheldCreator();
        file.creationDate = file.modificationDate = pdb::ToPalmTime(QDateTime::currentDateTimeUtc());
        QString reason;
        if (!pdb::EncodeTable(table, file, &reason)) return failed(why, reason);
        const QByteArray bytes = pdb::Write(file, &reason);
        if (bytes.isEmpty()) return failed(why, reason);
        const QString name = databaseName + QStringLiteral(".PDB");
        // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed
        // or short write leaves an earlier file of the same name as it was.
        QSaveFile out(QDir(outputFolder).filePath(name));
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
            return failed(why, out.errorString());
        return name;
    } catch (const std::exception& e) {
        return failed(why, QString::fromLocal8Bit(e.what()));
    }
}

bool ConvertHandheldFile(const QString& pdbPath, const QString& mdbPath, QString* why) {
    QFile in(pdbPath);
    if (!in.open(QIODevice::ReadOnly)) {
        failed(why, in.errorString());
        return false;
    }
    if (in.size() > kMaxHandheldFileSize) {
        failed(why, QStringLiteral("The file is too large for a handheld database."));
        return false;
    }
    // The read is capped as well, so a file that grows after the size check cannot fill memory
    // beyond the limit plus one byte.
    const QByteArray bytes = in.read(kMaxHandheldFileSize + 1);
    QString reason;
    const auto file = pdb::Read(bytes, &reason);
    if (!file) {
        failed(why, reason);
        return false;
    }
    const auto table = pdb::DecodeTable(*file, &reason);
    if (!table) {
        failed(why, reason);
        return false;
    }
    // The whole file has checked out: only now is the database made.
    try {
        db::TableDef def;
        def.name = StagingTable();
        QStringList names, marks;
        for (const pdb::Column& c : table->columns) {
            def.fields.append(c.yesNo ? db::field(c.name, db::FieldType::Boolean) : db::textField(c.name, c.width, true));
            names << quoted(c.name);
            marks << QStringLiteral("?");
        }
        auto database = db::Database::create(mdbPath);
        // From here the new database file exists, so a failure has to remove it before the outer
        // handler turns the exception into a reason.
        try {
            database->createTable(def);
            const QString sql = QStringLiteral("INSERT INTO SFTable (%1) VALUES (%2)")
                                    .arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
            db::Transaction trans(*database);
            for (const QStringList& row : table->rows) {
                db::Params params;
                for (int i = 0; i < row.size(); ++i) {
                    if (table->columns[i].yesNo)
                        params << (row[i].isEmpty() ? QVariant() : QVariant(row[i] == QLatin1String("1")));
                    else
                        params << row[i];
                }
                database->execute(sql, params);
            }
            trans.commit();
            database->close();
        } catch (...) {
            // The transaction object is already destroyed when this handler runs, as it lives
            // inside the try block. Closing comes before removing because Windows refuses to
            // delete a file that is still open.
            database->close();
            QFile::remove(mdbPath);
            throw;
        }
        return true;
    } catch (const std::exception& e) {
        failed(why, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

} // namespace kvr::handheld
