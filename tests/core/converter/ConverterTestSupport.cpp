/*
 * Shared ground for the converter tests: it turns query results into plain texts and builds a
 * conversion job fed from fixture data. Each row passes through show value by value, so a test can
 * state its expected rows as literals. The job's callbacks keep their own copies of the family and
 * swimmer data, but the opener also writes to the fixture's opened list through this, so a job
 * must not outlive its test.
 */
#include "ConverterTestSupport.h"

#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <algorithm>

namespace convtest {

namespace {

QString show(const QVariant& v) {
    // Tested before the type, so a null of a known type can't pass for a false or an empty text.
    if (!v.isValid() || v.isNull()) return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // Day zero of Access date values: a time stored without a date carries it, so 1899-12-30
        // 14:05 shows as 14:05.
        if (dt.date() == QDate(1899, 12, 30)) return dt.time().toString(QStringLiteral("HH:mm"));
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    }
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble());
    default: return v.toString();
    }
}

} // namespace

QStringList rows(kvr::db::Database& database, const QString& sql) {
    QStringList out;
    kvr::db::RowSet set = database.openRowSet(sql);
    const int columns = int(set.fieldNames().size());
    for (; !set.eof(); set.moveNext()) {
        QStringList values;
        for (int i = 0; i < columns; ++i) values << show(set.value(i));
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

QStringList sortedRows(kvr::db::Database& database, const QString& sql) {
    QStringList out = rows(database, sql);
    // The order is that of the texts, not of numbers: "10|a" comes before "9|a".
    std::sort(out.begin(), out.end());
    return out;
}

void RecordingProgress::status(const QString& text, const QString& table) {
    statuses << text + QLatin1Char('|') + table;
}

void ConverterTest::SetUp() {
    kvrtest::TempHomeTest::SetUp();
    m_work = path(QStringLiteral("program/KVR-ETEMP"));
    QDir().mkpath(m_work);
}

kvr::converter::ConvertJob ConverterTest::jobFor(const kvr::test::FirstEditionFamilyData& data, int databaseCount) {
    kvr::converter::ConvertJob job;
    job.workFolder = m_work;
    job.firstEditionFolder = path(QStringLiteral("kvr"));
    for (int n = 1; n <= databaseCount; ++n) job.databases << n;
    job.programFolder = programFolder();
    job.readFamilyList = [family = data.family](QList<QVariantMap>* out, QString*) {
        *out = kvr::test::FamilyRows(family);
        return true;
    };
    job.openOldDatabase = [this, swimmers = data.swimmers](int n, const QString&, kvr::db::Database& workCopy,
                                                            QString* error) {
        // Noted before the range check, so refused numbers are listed too.
        opened << n;
        if (n < 1 || n > swimmers.size()) {
            *error = QStringLiteral("KVR%1.MDB is missing.").arg(n);
            return false;
        }
        // Databases count from 1 and the list from 0: KVR1 is swimmers[0].
        kvr::test::WriteFixtureToDatabase(swimmers[n - 1], workCopy);
        return true;
    };
    // Plenty of room for the compaction.
    job.freeDiskSpace = [](const QString&) { return qint32(2000000000); };
    return job;
}

} // namespace convtest
