#pragma once

#include "core/results/ResultsList.h"

#include <list>
#include <memory>
#include <utility>

namespace kvr::db {
class Database;
}

namespace kvr::results {

// The listed rows of the swimmers of one database read before, kept while its data stays as it was
// read (its change stamp): a list opened again, or a family's swimmer chosen again, reads nothing.
// Any change to the data, through this connection or another's commit, lets every row go; beyond a
// number of rows (kHeldRecords), those of the swimmers used longest ago go first.
class HeldSwimmers {
public:
    static constexpr qint64 kHeldRecords = 200000;
    explicit HeldSwimmers(qint64 records = kHeldRecords) : m_limit(records) {}

    // The swimmer's rows as HoldResults reads them: those held, or read now and held. Engine errors
    // are thrown (nothing is held then).
    std::shared_ptr<const HeldResults> rows(db::Database& database, qint32 athlete);
    // Reads the swimmer's rows ahead of a choice, while the rows held are of the data as it is: they
    // go last when room is needed, and none of a swimmer used is let go for them. Stale: the data
    // changed since the rows held were read (none are read, the next list read comes first); Full:
    // no room for them within the bound. Engine errors are thrown.
    enum class Ahead { Read, Held, Stale, Full };
    Ahead readAhead(db::Database& database, qint32 athlete);
    // Lets every row go.
    void forget();
    // The swimmers whose rows are held, the one used last first.
    QList<qint32> held() const;

private:
    std::weak_ptr<db::Database> m_database;
    std::pair<qint64, qint64> m_stamp{-1, -1};
    std::list<std::pair<qint32, std::shared_ptr<const HeldResults>>> m_swimmers; // used last first
    qint64 m_records = 0;
    qint64 m_limit;
};

} // namespace kvr::results
