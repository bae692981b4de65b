#pragma once

#include "support/QtPrint.h"
#include "../engine/WorkoutFixture.h"

#include <QDate>
#include <QStringList>
#include <ostream>

// Workout lines plus workout headers (WkParam) for the report builders.
class LogbookFixture : public WorkoutFixture {
protected:
    struct Head {
        int wkPtr = 1;
        int wkNum = 1;
        QDate date{2026, 3, 2};
        const char* group = "0";
        int start = 965; // 4:05 PM
        int rest = 30;
        const char* course = "Y";
    };
    // A workout header; a group holding a swimmer's key has that swimmer written first ("0" is the
    // generic owner, no swimmer).
    void head(const Head& h) {
        if (const int key = QString::fromLatin1(h.group).toInt(); key > 0) swimmer(key);
        m_db->execute(QStringLiteral("INSERT INTO WkParam (wk_ptr, wk_num, wk_date, group_abbr, subgroup_abbr, "
                                     "start_time, rest_period, course_yls, tot_yards, tot_stress) "
                                     "VALUES (?, ?, ?, ?, ' ', ?, ?, ?, 0, 0)"),
                      {h.wkPtr, h.wkNum, h.date, QString::fromLatin1(h.group), h.start, h.rest,
                       QString::fromLatin1(h.course)});
    }
};
