#pragma once

// Every meet of the open database removed as the Meet Browser's Delete removes one: with its events,
// entries, results, splits, comments and calendar days, so that no row is left naming a gone meet.

#include "core/meets/MeetList.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

#include <QList>
#include <gtest/gtest.h>

namespace kvrtest {

inline void deleteEveryMeet(kvr::Workspace& workspace) {
    QList<qint32> meets;
    for (kvr::db::RowSet rows = workspace.database().openRowSet(QStringLiteral("SELECT Meet FROM MEET"));
         !rows.eof(); rows.moveNext())
        meets << rows.value(0).toInt();
    for (const qint32 meet : meets)
        EXPECT_TRUE(kvr::meets::DeleteOneMeet(workspace.database(), workspace.session(), meet)) << meet;
}

} // namespace kvrtest
