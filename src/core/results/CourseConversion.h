#pragma once

#include "core/app/Session.h"

#include <QDate>
#include <QString>
#include <functional>


// Conversion of swim times between the three pool courses ("Y" yards, "S" short-course metres,
// "L" long-course metres) with the factors of the options (the session's gConvert), and the fastest
// swim in an event over all three courses.
namespace kvr::results {

// The score converted from course fromCourse to toCourse with the options' factors (gConvert). distance is the distance in the time's own
// course (500 for a 500-yard time, 400 for a 400-metre time). A score of 0 or equal courses give
// the score unchanged. Overflow is reported through the error handler and gives 0.
qint32 ConvertTime(const ConversionFactors& factors, int distance, qint32 score, int stroke, const QString& fromCourse,
                   const QString& toCourse);

// What the fastest-swim lookup of the results answers for one course: the swim's score (0 when
// there is none), its course and its meet.
struct FastestSwim {
    qint32 score = 0;
    QString course;
    qint32 meet = 0;
};

// The question put to the fastest-swim lookup. With window false and no meet type the plain lookup
// applies; otherwise the swims are limited to the dates (empty date = no limit) and meet type.
struct FastestQuery {
    qint32 athlete = 0;
    int distance = 0;
    int stroke = 0;
    QString course;
    bool window = false;
    QDate since, until;
    QString meetType;
};

using FastestLookup = std::function<FastestSwim(const FastestQuery&)>;

// The chosen swim of GetBest: its score, the score converted to the target course, its course
// letter and meet. All empty when no course had a swim.
struct BestTime {
    qint32 score = 0;
    qint32 converted = 0;
    QString course;
    qint32 meet = 0;
};

// The swimmer's fastest swim in the event over the courses Y, S and L, each converted to
// targetCourse; a tie keeps the earlier course of that order.
BestTime GetBest(Session& session, qint32 athlete, int distance, int stroke, const QString& targetCourse, bool window,
                 const QDate& since, const QDate& until, const QString& meetType);

// The same choice over the swims that `lookup` answers (a caller that has read the swimmer's
// fastest times once gives them here instead of one lookup per course).
BestTime GetBest(const ConversionFactors& factors, const FastestLookup& lookup, qint32 athlete, int distance, int stroke, const QString& targetCourse,
                 bool window, const QDate& since, const QDate& until, const QString& meetType);

} // namespace kvr::results
