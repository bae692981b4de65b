#pragma once

#include "core/handheld/HandheldFiles.h"
#include "core/handheld/HandheldTables.h"
#include "core/results/ResultsTestSupport.h"

#include "platform/pdb/PdbFile.h"
#include "platform/pdb/PdbTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace handheldtest {

struct Col {
    const char* name;
    int width;
};

// Writes a handheld backup file holding one table.
inline void writeHandheld(const QString& path, const QList<Col>& columns, const QList<QStringList>& rows) {
    kvr::pdb::Table table;
    for (const Col& c : columns) table.columns.append({c.name, c.width == 0, c.width});
    table.rows = rows;
    kvr::pdb::File file;
    file.name = QFileInfo(path).completeBaseName().left(31).toLatin1();
    file.type = "DATA";
    file.creator = "KVRM";
    QString why;
    ASSERT_TRUE(kvr::pdb::EncodeTable(table, file, &why)) << why.toStdString();
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(kvr::pdb::Write(file));
}

inline const QList<Col> kTimesColumns = {{"ATHLETEID", 6}, {"STROKE", 6}, {"STROKECODE", 1}, {"DISTANCE", 5}, {"COURSE", 1},
                           {"SWIM", 1},      {"RESULTID", 6}, {"SWIMTIME", 8}, {"ENTRYTIME", 8}, {"PLACE", 3},
                           {"POINTS", 3},    {"DQ", 2},       {"AGE", 2},      {"SEX", 1},      {"EVENTNUM", 4},
                           {"CHOSEN", 0},    {"TIMED", 1}};


// A user database with helpers, and reading back of handheld files as rows of text.
class HandheldTest : public resultstest::ResultsTest {
protected:
    qint32 addSwimmer(const QString& last, const QString& first, const QVariant& birth, bool withInfo = true,
                      const QString& sex = QStringLiteral("F")) {
        const qint32 id = addRow(QStringLiteral("ATHLETE"),
                                 {{"Last", last}, {"First", first}, {"Birth", birth}, {"Sex", sex}, {"Age", 11}},
                                 QStringLiteral("Athlete"));
        if (withInfo)
            addRow(QStringLiteral("ATHINFO"), {{"Athlete", id}, {"City", QStringLiteral("Springfield")},
                                               {"MailTo", QStringLiteral("Parent of %1").arg(first)}});
        return id;
    }
    void addSplit(qint32 result, int index, qint32 split) {
        addRow(QStringLiteral("SPLITS"), {{"SplitID", result}, {"SplitIndex", index}, {"Split", split}});
    }

    // The rows of a handheld file, each as "FIELD=value" texts of its non-empty fields.
    QList<QStringList> readHandheld(const QString& pdbPath) {
        const QString mdb = path(QStringLiteral("read-%1.mdb").arg(++m_reads));
        QString why;
        EXPECT_TRUE(kvr::handheld::ConvertHandheldFile(pdbPath, mdb, &why)) << why.toStdString();
        QList<QStringList> out;
        auto database = kvr::db::Database::open(mdb, kvr::db::OpenMode::Shared);
        kvr::db::RowSet rows = database->openRowSet(QStringLiteral("SELECT * FROM SFTable ORDER BY rowid"));
        const QStringList names = rows.fieldNames();
        for (; !rows.eof(); rows.moveNext()) {
            QStringList row;
            for (int i = 0; i < names.size(); ++i)
                if (!rows.value(i).toString().isEmpty()) row << names[i].toUpper() + QLatin1Char('=') + rows.value(i).toString();
            out << row;
        }
        database->close();
        return out;
    }

private:
    int m_reads = 0;
};

} // namespace handheldtest
