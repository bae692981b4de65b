#pragma once

#include <QDate>
#include <QString>
#include <QTime>

namespace kvr::basUtil {

// A swimmer as current: key (0 for none), display name, last, first and preferred names in upper
// case, sex, birth date (the empty date without one), age (the athlete store's age, 0 without a
// birth date) and the default meet day times (invalid when not set). Operations on one swimmer
// take it from the window that shows that swimmer.
struct SwimmerValues {
    qint32 key = 0;
    QString name, last, first, pref, sex;
    QDate birth;
    int age = 0;
    QTime dayStart, dayEnd;
};

} // namespace kvr::basUtil
