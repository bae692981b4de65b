#pragma once

#include <QList>
#include <QString>

namespace kvr::db {

// What a salvage could not carry into the new file, for one table.
struct TableLoss {
    QString table;
    bool wholeTable = false;  // its definition could not be read: nothing of it was copied
    qint64 unread = 0;        // rows known to be there whose values could not be read
    bool uncounted = false;   // a damaged stretch whose rows could not be counted (beyond unread)
    qint64 refused = 0;       // rows read whose values the new file refuses
    QString refusal;          // the reason of the first refusal
    qint64 orphaned = 0;      // rows left out because the row they belong to was not copied
    QString parentTable;      // the table of that row
};

// The tables that lost something, in the order they were copied; empty when every row was copied.
using SalvageReport = QList<TableLoss>;

// Writes what can be read of the database file source into the new file destination: each table
// with its definition and every row that can be read, stepping over damaged stretches of the file
// row range by row range, then the relations. Rows whose related row was lost are left out so that
// each relation holds. Errors of the new file (a full disk) are thrown; read errors are reported.
SalvageReport salvage(const QString& source, const QString& destination);

} // namespace kvr::db
