#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace kvr::db {

// Field types with the old engine's type numbers (10 = Text).
enum class FieldType {
    Boolean = 1,
    Byte = 2,
    Integer = 3, // 16-bit
    Long = 4,
    Currency = 5,
    Single = 6,
    Double = 7,
    Date = 8,
    Text = 10,
    LongBinary = 11,
    Memo = 12,
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;                // Text: 1-255 characters; 0 for other types
    bool autoIncrement = false;  // increasing Long, assigned on insert; need not be the primary key
    bool required = false;       // Null refused
    bool allowZeroLength = false; // Text/Memo: "" accepted
    QVariant defaultValue;       // invalid = no default
};

struct IndexField {
    QString name;
    bool descending = false;
};

struct IndexDef {
    QString name; // unique per table ("ZID", "LastName", ...)
    QList<IndexField> fields;
    bool primary = false;
    bool unique = false;
    bool ignoreNulls = false;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields; // creation order is kept and reported back in this order
    QList<IndexDef> indexes;
};

// A relation between a primary table and a foreign table, enforced; cascade delete when asked.
struct RelationDef {
    QString name;         // "ResultsSplits"
    QString table;        // primary side ("RESULT")
    QString foreignTable; // "SPLITS"
    QList<QPair<QString, QString>> fields; // (primary field, foreign field)
    bool cascadeDelete = false;
    bool cascadeUpdate = false;
};

// Shorthands for table definitions kept as data.
inline FieldDef textField(const QString& name, int size, bool allowZeroLength = false) {
    return {name, FieldType::Text, size, false, false, allowZeroLength, {}};
}
inline FieldDef field(const QString& name, FieldType type) { return {name, type, 0, false, false, false, {}}; }
inline FieldDef autoField(const QString& name) { return {name, FieldType::Long, 0, true, false, false, {}}; }

} // namespace kvr::db
