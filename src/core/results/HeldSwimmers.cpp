#include "core/results/HeldSwimmers.h"

#include "platform/db/Database.h"

namespace kvr::results {

std::shared_ptr<const HeldResults> HeldSwimmers::rows(db::Database& database, qint32 athlete) {
    // The stamp is taken before a read: a change during it reads again next time.
    const std::pair<qint64, qint64> stamp = database.changeStamp();
    if (m_database.lock().get() != &database || stamp != m_stamp) forget();
    for (auto it = m_swimmers.begin(); it != m_swimmers.end(); ++it)
        if (it->first == athlete) {
            m_swimmers.splice(m_swimmers.begin(), m_swimmers, it);
            return m_swimmers.front().second;
        }
    auto read = std::make_shared<const HeldResults>(HoldResults(database, athlete));
    m_database = database.weak_from_this();
    m_stamp = stamp;
    m_records += read->size();
    m_swimmers.emplace_front(athlete, read);
    while (m_records > m_limit && m_swimmers.size() > 1) {
        m_records -= m_swimmers.back().second->size();
        m_swimmers.pop_back();
    }
    return read;
}

HeldSwimmers::Ahead HeldSwimmers::readAhead(db::Database& database, qint32 athlete) {
    const std::pair<qint64, qint64> stamp = database.changeStamp();
    if (m_database.lock().get() != &database || stamp != m_stamp || m_swimmers.empty()) return Ahead::Stale;
    for (const auto& [held, rows] : m_swimmers)
        if (held == athlete) return Ahead::Held;
    // Counted through the swimmer index first (every kind: at most as many as are listed), so that
    // rows that would not fit are not read at all.
    const qint64 count = database.scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT WHERE Athlete = ?"),
                                         {qint64(athlete)}).toLongLong();
    if (m_records + count > m_limit) return Ahead::Full;
    auto read = std::make_shared<const HeldResults>(HoldResults(database, athlete));
    // Rows read after another connection's commit are of another state: they are not kept.
    if (database.changeStamp() != m_stamp) return Ahead::Stale;
    m_records += read->size();
    m_swimmers.emplace_back(athlete, std::move(read));
    return Ahead::Read;
}

void HeldSwimmers::forget() {
    m_database.reset();
    m_stamp = {-1, -1};
    m_swimmers.clear();
    m_records = 0;
}

QList<qint32> HeldSwimmers::held() const {
    QList<qint32> swimmers;
    for (const auto& [athlete, rows] : m_swimmers) swimmers << athlete;
    return swimmers;
}

} // namespace kvr::results
