#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace kvr::db {
class TableCursor;
}

namespace kvr::standards {

// A standard loaded for judging times: its stored table name (empty for none), year, description,
// designators (3 rows of 13 columns, row 0 the codes, row 1 the texts) and a cursor on its rows
// (index Hi_Age). The workspace holds the current one; reports and lists are given the one they use.
struct CurrentStandard {
    QString table, year, description;
    QStringList desig;
    std::shared_ptr<db::TableCursor> rows;
};

} // namespace kvr::standards
