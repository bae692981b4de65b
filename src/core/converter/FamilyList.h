#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <memory>

// The family that a first edition holds: the family database DRELLAN.MDB, table TBLNAMES, field
// Name. Row 1 is the family's name, every following row a swimmer of KVR1.MDB, KVR2.MDB ...
namespace kvr::converter {

// The family database's file name.
inline const QString kFamilyDatabase = QStringLiteral("DRELLAN.MDB");

// Reads every TBLNAMES row of the family database at path, in table order, as field name (in
// capitals) to value; fields gets the table's field names. False with the reader's message.
bool ReadFamilyTable(const QString& path, QStringList* fields, QList<QVariantMap>* rows, QString* error);

// Reads the Name of every TBLNAMES row of a family database, in table order.
class FamilySource {
public:
    virtual ~FamilySource() = default;
    // False with a message the user can read when the file cannot be read. The file is closed
    // again before the call returns.
    virtual bool readNames(const QString& familyDatabasePath, QStringList* names, QString* error) = 0;
};

// Reads the first-edition file itself (read-only).
class JetFamilySource : public FamilySource {
public:
    bool readNames(const QString& familyDatabasePath, QStringList* names, QString* error) override;
};


// What the converter window shows of the family list, and how many old databases it converts.
struct FamilyList {
    QStringList rows;        // Name of every row, as read
    QString familyName;      // the first row's Name
    QStringList swimmers;    // every following row whose Name is not blank, in table order
    QList<int> databases;    // the old database of each swimmer: n for KVR<n>.MDB
};

// The list of the rows' names. The swimmer of row n + 1 is the one of old database n (KVR<n>.MDB),
// so the conversion takes the database of every listed swimmer, also those after a blank row.
FamilyList BuildFamilyList(const QStringList& rows);

// The path of the family database in folder (any letter case); empty when there is none.
QString FamilyDatabasePath(const QString& folder);

} // namespace kvr::converter
