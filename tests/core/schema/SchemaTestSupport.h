#pragma once

#include "support/QtPrint.h"
#include "core/app/Session.h"
#include "platform/base/Error.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "support/TestEnv.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <ostream>
#include <gtest/gtest.h>

// Readable failure output for Qt texts.

namespace schematest {

// A field as a compact token "Name:Type": T<size> Text, L Long, L+ autonumber Long, I Integer,
// B Byte, SG Single, DB Double, DT Date/Time, BO Boolean.
inline QString describe(const kvr::db::FieldDef& f) {
    using kvr::db::FieldType;
    QString type;
    switch (f.type) {
    case FieldType::Text: type = QStringLiteral("T%1").arg(f.size); break;
    case FieldType::Long: type = f.autoIncrement ? QStringLiteral("L+") : QStringLiteral("L"); break;
    case FieldType::Integer: type = QStringLiteral("I"); break;
    case FieldType::Byte: type = QStringLiteral("B"); break;
    case FieldType::Single: type = QStringLiteral("SG"); break;
    case FieldType::Double: type = QStringLiteral("DB"); break;
    case FieldType::Date: type = QStringLiteral("DT"); break;
    case FieldType::Boolean: type = QStringLiteral("BO"); break;
    default: type = QStringLiteral("?%1").arg(int(f.type)); break;
    }
    return f.name + QLatin1Char(':') + type;
}

// The stored fields of a table as tokens, in field order.
inline QStringList layoutOf(const kvr::db::Database& database, const QString& table) {
    QStringList out;
    for (const kvr::db::FieldDef& f : database.tableDef(table).fields) out << describe(f);
    return out;
}

inline QStringList tokens(const char* layout) {
    return QString::fromLatin1(layout).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// An index as "Name=Field,-DescendingField PU" (P primary, U unique); field names upper-cased.
inline QString describe(const kvr::db::IndexDef& index) {
    QStringList fields;
    for (const kvr::db::IndexField& f : index.fields)
        fields << (f.descending ? QStringLiteral("-") : QString()) + f.name.toUpper();
    QString flags;
    if (index.primary) flags += QLatin1Char('P');
    if (index.unique) flags += QLatin1Char('U');
    return index.name + QLatin1Char('=') + fields.join(QLatin1Char(',')) +
           (flags.isEmpty() ? QString() : QLatin1Char(' ') + flags);
}

inline QStringList indexesOf(const kvr::db::Database& database, const QString& table) {
    QStringList out;
    for (const kvr::db::IndexDef& i : database.tableDef(table).indexes) out << describe(i);
    out.sort();
    return out;
}

inline QStringList indexList(const char* list) {
    QStringList out = QString::fromLatin1(list).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString& s : out) s = s.trimmed();
    out.sort();
    return out;
}

// Adds one row with the values given; engine errors are thrown.
inline void addRow(kvr::db::Database& database, const QString& table, const QVariantMap& values) {
    kvr::db::TableCursor cursor = database.openTable(table);
    cursor.addNew();
    for (auto it = values.cbegin(); it != values.cend(); ++it) cursor.setValue(it.key(), it.value());
    cursor.update();
}

// The engine error number a statement raises, 0 when it succeeds.
inline int errorOf(const std::function<void()>& statement) {
    try {
        statement();
        return 0;
    } catch (const kvr::Error& e) {
        return e.number();
    }
}

inline qint64 rowCount(kvr::db::Database& database, const QString& table) {
    return database.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
}

inline QStringList upperNames(const QStringList& names) {
    QStringList out;
    for (const QString& n : names) out << n.toUpper();
    out.sort();
    return out;
}

// A temporary home with an empty database that the schema code builds on (no session holds it).
class SchemaTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        kvrtest::TempHomeTest::SetUp();
        m_db = kvr::db::Database::create(path(QStringLiteral("Family.mdb")));
    }
    kvr::db::Database& userDb() { return *m_db; }
    std::shared_ptr<kvr::db::Database> m_db;
};

} // namespace schematest
