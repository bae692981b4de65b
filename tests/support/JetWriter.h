#pragma once

#include "platform/db/TableDef.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace kvr::test {

// One table of a first-edition fixture: its fields (Text, Byte, Integer, Long, Date, Boolean, Memo)
// and rows, values in field order (an invalid QVariant is Null).
struct JetFixtureTable {
    db::TableDef def;
    QList<QVariantList> rows;
};

// Writes a Jet 4 file holding the tables; throws std::runtime_error when it cannot.
void WriteJetFile(const QString& path, const QList<JetFixtureTable>& tables);

} // namespace kvr::test
