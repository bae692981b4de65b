#pragma once

#include "core/reports/engine/ReportRun.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace kvr {
struct Session;
}
namespace kvr::db {
class Database;
}

// A swimmer's recruiting profile (ATHRECR) as the recruiting window's boxes hold it, and the
// athlete recruiting report.
namespace kvr::athletes {

// The text fields of the profile, and the fields that hold numbers read from their boxes.
const QStringList& recruitingTextFields();
const QStringList& recruitingNumberFields();

// What the recruiting window's boxes hold.
struct RecruitingBoxes {
    QMap<QString, QString> texts; // every text and number field by name, as the boxes show it
    QString feet, inches;         // the height boxes
    bool video = false;
    QString picture;              // the stored picture path (loading) or the newly chosen one (saving)
};

// The number a box's text begins with, blanks ignored wherever they stand; 0 when none.
double BoxNumber(const QString& text);

// Makes sure the swimmer has a profile row (adding one that holds only the key); false when the
// swimmer does not exist, and then nothing is added.
bool EnsureRecruitingRow(db::Database& database, qint32 athlete);
// The swimmer's name line ("Smith, Anna J").
QString RecruitingNameLine(db::Database& database, qint32 athlete);
// The boxes filled from the stored profile.
RecruitingBoxes LoadRecruitingBoxes(db::Database& database, qint32 athlete);
// Writes the boxes into the swimmer's profile row; a picture path is written only when one was
// chosen. Errors are thrown (a refused value leaves the row as it was).
void SaveRecruitingInfo(db::Database& database, qint32 athlete, const RecruitingBoxes& boxes);
// Empties the reports database's ATHRECR and writes one row from the boxes (unsaved edits print).
void LoadRecruitingInfo(db::Database& reports, qint32 athlete, const RecruitingBoxes& boxes);
// Prints the athlete recruiting report from the boxes through the session's reports database; false when it did not print ("No Athletes
// to report" has been shown when the swimmer is missing).
bool RecruitingReport(Session& session, const basReport::ReportRunner& run, qint32 athlete,
                      const RecruitingBoxes& boxes);

} // namespace kvr::athletes
