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

// Jet 4: 4 KB pages, UCS-2 text (text fields in the compressed form where it can hold them). Jet 3: 2 KB pages, Windows-1252 text, rows of at most 255 bytes
// (memos over 40 bytes are kept on long-value pages).
enum class JetVersion { Jet3, Jet4 };
void WriteJetFile(const QString& path, const QList<JetFixtureTable>& tables, JetVersion version);

} // namespace kvr::test
