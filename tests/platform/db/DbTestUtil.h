#pragma once

#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/TableCursor.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

namespace kvrtest::db {

using namespace kvr::db;

// The engine error number a call throws, 0 when it succeeds.
template <typename F> int errorOf(F&& f) {
    try {
        f();
    } catch (const kvr::Error& e) {
        return e.number();
    }
    return 0;
}

// Whether the rows of rs can be edited, as an edit of its current row shows: begun and left by a move
// to the first row, or refused with 3027 ("cannot update") when the query is not over one table.
inline bool editable(RowSet& rs) {
    const int error = errorOf([&] { rs.edit(); });
    EXPECT_TRUE(error == 0 || error == 3027) << error;
    if (error == 0) rs.moveFirst();
    return error == 0;
}

// A test with a fresh database file "test.mdb" in a temporary home.
class DbTest : public kvrtest::TempHomeTest {
protected:
    void SetUp() override {
        TempHomeTest::SetUp();
        dbPath = path(QStringLiteral("test.mdb"));
        db = Database::create(dbPath);
    }
    void TearDown() override {
        db.reset();
        TempHomeTest::TearDown();
    }

    qint64 count(const QString& table, const QString& where = {}, const QVariantList& params = {}) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"%2")
                              .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where),
                          params)
            .toLongLong();
    }

    QString dbPath;
    std::shared_ptr<Database> db;
};

inline FieldDef withDefault(FieldDef f, const QVariant& value) {
    f.defaultValue = value;
    return f;
}

inline FieldDef required(FieldDef f) {
    f.required = true;
    return f;
}

inline IndexDef index(const QString& name, const QList<IndexField>& fields, bool unique = false, bool primary = false) {
    IndexDef i;
    i.name = name;
    i.fields = fields;
    i.unique = unique;
    i.primary = primary;
    return i;
}

} // namespace kvrtest::db
