#pragma once

#include "support/QtPrint.h"
#include "core/converter/Conversion.h"
#include "support/FirstEditionFamily.h"
#include "support/TestEnv.h"

#include <QStringList>
#include <memory>
#include <ostream>

// Readable texts in test failures.
QT_BEGIN_NAMESPACE
QT_END_NAMESPACE

namespace kvr::db {
class Database;
}

namespace convtest {

// The rows of a query as "a|b|c" texts: Null as NULL, dates as yyyy-MM-dd, times of day as HH:mm.
QStringList rows(kvr::db::Database& database, const QString& sql);
// The same, sorted, for comparing sets of rows.
QStringList sortedRows(kvr::db::Database& database, const QString& sql);

// Records what the converter shows.
class RecordingProgress final : public kvr::converter::ConvertProgress {
public:
    void status(const QString& text, const QString& table) override;
    void copyStarted() override { ++started; }
    void percent(int value) override { percents << value; }
    void copyFinished() override { ++finished; }

    QStringList statuses; // "text|table"
    QList<int> percents;
    int started = 0;
    int finished = 0;
};

// A test home with a work folder and a job that reads the fixture's databases as data.
class ConverterTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override;
    // A job over the given family: family list and old databases from the fixture; KVR1 .. KVR<count>
    // converted.
    kvr::converter::ConvertJob jobFor(const kvr::test::FirstEditionFamilyData& data, int databaseCount);
    QString workFolder() const { return m_work; }
    QList<int> opened; // the old databases the job's opener was asked for

private:
    QString m_work;
};

} // namespace convtest
