#pragma once

#include "core/results/ResultsList.h"

namespace kvrtest {

// A swimmer's results for the filter in its sort order, as the results window lists them: the
// window ranking first where the filter needs it (ranker, or on the database directly), then the
// swimmer's rows read and chosen.
inline kvr::results::ResultList listedResults(kvr::db::Database& database, const kvr::Session& session,
                                              qint32 athlete, const kvr::results::ResultsFilter& filter,
                                              const kvr::results::WindowRanker& ranker = {}) {
    if (kvr::results::NeedsWindowRanking(session, filter))
        kvr::results::RankWindow(database, session, athlete, filter, ranker);
    return kvr::results::HoldResults(database, athlete).choose(session, filter);
}

} // namespace kvrtest
