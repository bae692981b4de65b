#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

namespace kvr {
struct Session;
}

// A swimmer's fastest time in one distance, stroke and course.
namespace kvr::results {

// A best time as the lookups return it; an empty record (Score 0, Meet 0) when nothing was found.
struct BestTimeRec {
    qint32 Score = 0;    // hundredths
    qint32 CvtScore = 0; // converted to another course by the callers that convert
    QString Course;      // course letter of the time
    QString TimeText;    // display text, written by the entry grid
    qint32 Meet = 0;     // meet of the swim
};

// The swim that holds place 1 (individual, or with the lead-off option a strictly faster lead-off
// leg), by Seek on the RESULT index "Fast" through gRsResult. As current as the stored places.
BestTimeRec GetFastestByCourse(Session& session, qint32 athlete, int distance, int stroke, const QString& course);

// The lowest time now in the table (a time above 0 without status code), of swims in meets that
// start on or after since and before until, of one meet type. A date equal to gNoDate (or an
// invalid one) is no bound; an empty meet type is any. CvtScore stays 0.
BestTimeRec GetFastestByCourseSQL(Session& session, qint32 athlete, int distance, int stroke, const QString& course,
                                  const QDate& since, const QDate& until, const QString& meetType);

} // namespace kvr::results
