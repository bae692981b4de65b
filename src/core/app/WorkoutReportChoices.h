#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <memory>

namespace kvr::db {
class Database;
}

namespace kvr {

// What the workout log book window keeps between its showings while the program runs.
struct LogbookChoices {
    // The database its dates and numbers were read from: another database, or the same file opened
    // afresh, has them read again.
    std::weak_ptr<db::Database> rangeOf;
    bool byDate = true;
    QDate startDate, endDate;
    QString startNumber, endNumber;
    std::array<bool, 8> checks{};
    bool selectedUsers = false;
    bool twoColumns = false;
};

// What the workout statistics window keeps between its showings while the program runs.
struct StatsChoices {
    bool selectedUsers = false;
    int type = 0;
    bool yards = true;
    bool minutes = false;
    QString days;
    QDate start, end;
};

} // namespace kvr
