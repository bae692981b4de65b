/*
 * Moves a swimmer's recruiting profile between its ATHRECR row, a set of edit boxes and the report
 * tables. Two lists of field names drive the reading and the writing, and writeBoxes serves both
 * the save and the report copy, so both convert the boxes alike. A row must exist before a save,
 * which EnsureRecruitingRow sees to, because SaveRecruitingInfo only edits. The report takes the
 * boxes it is handed and not the stored row, so it can show changes not yet saved.
 */
#include "core/athletes/Recruiting.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/reports/engine/AthleteInfo.h"
#include "core/reports/engine/ReportHeader.h"
#include "core/reports/engine/ReportRun.h"
#include "core/schema/ReportTables.h"
#include "core/schema/SchemaSupport.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "platform/prompt/Prompt.h"

#include <cmath>

namespace kvr::athletes {

namespace {

// The cursor stands on the swimmer's row only when found is true; test it before reading or
// editing.
db::TableCursor profileCursor(db::Database& database, qint32 athlete, bool& found) {
    db::TableCursor cursor = schema::require(database).openTable(QStringLiteral("ATHRECR"));
    cursor.setIndex(QStringLiteral("ZID"));
    found = cursor.seek(QStringLiteral("="), {athlete});
    return cursor;
}

// Seven significant digits hide single-precision noise: 3.7 held as a float widens to about
// 3.7000000477 and still shows as "3.7".
QString plainNumber(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 7);
    return QString::number(v.toLongLong());
}

// Sets every field of a profile row from the boxes, as the save and the report copy both do.
void writeBoxes(db::TableCursor& cursor, const RecruitingBoxes& boxes) {
    for (const QString& f : recruitingTextFields())
        cursor.setValue(f, boxes.texts.value(f));
    for (const QString& f : recruitingNumberFields()) {
        // A field missing from texts reads as empty text. Only HS_GPA keeps its fraction; the
        // other numbers become whole.
        const double n = BoxNumber(boxes.texts.value(f));
        cursor.setValue(f, f == QLatin1String("HS_GPA") ? QVariant(n) : QVariant(vb::CInt(n)));
    }
    // Feet "5" and inches "11" are stored as 5 * 12 + 11 = 71, which LoadRecruitingBoxes splits
    // again into 71 / 12 = 5 and 71 % 12 = 11.
    cursor.setValue(QStringLiteral("Height"), vb::CInt(BoxNumber(boxes.feet) * 12 + BoxNumber(boxes.inches)));
    // An empty picture box leaves the field alone, so saving without one keeps the stored picture.
    if (!boxes.picture.isEmpty()) cursor.setValue(QStringLiteral("Picture"), boxes.picture);
    cursor.setValue(QStringLiteral("Video"), boxes.video);
}

} // namespace

// Loading and writing both walk this list, so a name added here must be a column of ATHRECR in the
// user database and in the report tables.
const QStringList& recruitingTextFields() {
    static const QStringList names = {"HS_Name",  "HS_Phone", "HS_Addr",  "HS_City",   "HS_State", "HS_ZIP",
                                      "HS_Coach", "HS_Study", "Awards",   "Add_Info",  "T1Name",   "T2Name",
                                      "T3Name",   "T3SName1", "T3SName2", "Oth_Team",  "Oth_Coach", "Oth_Phone",
                                      "Activities", "Camps",  "Comments"};
    return names;
}

const QStringList& recruitingNumberFields() {
    static const QStringList names = {"Grad",    "HS_GPA",  "HS_Rank",  "HS_Num",  "T1Score",
                                      "T2Score", "T3Score1", "T3Score2", "Weight"};
    return names;
}

// Text that Val refuses with an Error counts as 0 and does not break off the save.
double BoxNumber(const QString& text) {
    try {
        return vb::Val(text);
    } catch (const Error&) {
        return 0;
    }
}

// Looking up ATHLETE first prevents a profile row for a key that has no swimmer. Once the row
// exists, a further call changes nothing.
bool EnsureRecruitingRow(db::Database& database, qint32 athlete) {
    db::TableCursor who = schema::require(database).openTable(QStringLiteral("ATHLETE"));
    who.setIndex(QStringLiteral("ZID"));
    if (!who.seek(QStringLiteral("="), {athlete})) return false;
    bool found = false;
    db::TableCursor cursor = profileCursor(database, athlete, found);
    if (!found) {
        cursor.addNew();
        cursor.setValue(QStringLiteral("Athlete"), athlete);
        cursor.update();
    }
    return true;
}

QString RecruitingNameLine(db::Database& database, qint32 athlete) {
    db::TableCursor who = schema::require(database).openTable(QStringLiteral("ATHLETE"));
    who.setIndex(QStringLiteral("ZID"));
    if (!who.seek(QStringLiteral("="), {athlete})) return {};
    return who.value(QStringLiteral("Last")).toString() + QStringLiteral(", ") +
           who.value(QStringLiteral("First")).toString() + QLatin1Char(' ') +
           who.value(QStringLiteral("Initial")).toString();
}

RecruitingBoxes LoadRecruitingBoxes(db::Database& database, qint32 athlete) {
    RecruitingBoxes boxes;
    bool found = false;
    db::TableCursor cursor = profileCursor(database, athlete, found);
    if (!found) return boxes;
    for (const QString& f : recruitingTextFields())
        boxes.texts.insert(f, cursor.value(f).toString());
    for (const QString& f : recruitingNumberFields())
        boxes.texts.insert(f, plainNumber(cursor.value(f)));
    // A Null weight shows as "0", while the other number fields stay blank when Null.
    if (boxes.texts.value(QStringLiteral("Weight")).isEmpty()) boxes.texts.insert(QStringLiteral("Weight"), "0");
    const int height = cursor.value(QStringLiteral("Height")).toInt();
    // A height of 0 or Null means none was entered, so feet and inches keep their initial values.
    if (height > 0) {
        boxes.feet = QString::number(height / 12);
        boxes.inches = QString::number(height % 12);
    }
    boxes.picture = cursor.value(QStringLiteral("Picture")).toString();
    boxes.video = cursor.value(QStringLiteral("Video")).toBool();
    return boxes;
}

void SaveRecruitingInfo(db::Database& database, qint32 athlete, const RecruitingBoxes& boxes) {
    bool found = false;
    db::TableCursor cursor = profileCursor(database, athlete, found);
    // Only the swimmer's own row is ever written.
    if (!found) throw Error(err::NoCurrentRecord, QStringLiteral("Athlete not found"));
    cursor.edit();
    // If a conversion or the update fails, the pending edit is dropped before the error goes on to
    // the caller, so no half-filled row is written.
    try {
        writeBoxes(cursor, boxes);
        cursor.update();
    } catch (...) {
        cursor.cancelUpdate();
        throw;
    }
}

void LoadRecruitingInfo(db::Database& reports, qint32 athlete, const RecruitingBoxes& boxes) {
    schema::require(reports);
    // Emptying the table first leaves the report with exactly one profile, whichever swimmer was
    // printed before.
    reports.execute(QStringLiteral("DELETE FROM ATHRECR"));
    db::TableCursor cursor = reports.openTable(QStringLiteral("ATHRECR"));
    cursor.addNew();
    cursor.setValue(QStringLiteral("Athlete"), athlete);
    writeBoxes(cursor, boxes);
    cursor.update();
}

bool RecruitingReport(Session& s, const basReport::ReportRunner& run, qint32 athlete, const RecruitingBoxes& boxes) {
    const QString file = AppPaths::programFile(QStringLiteral("Reports/KVRAthRecruiting.rpt"));
    db::Database* reports = basSetup::ReportTablesForRun(s);
    if (!reports) return false;
    // The swimmer is selected for the report before its profile is copied, so when none is found
    // the profile left in the report tables stays untouched.
    if (!basReport::GetAthletesForReports(s, true, false, athlete, QString(), false, false)) {
        MsgBox(QStringLiteral("No Athletes to report"));
        return false;
    }
    LoadRecruitingInfo(*reports, athlete, boxes);
    basReport::FillReportHeader(s, QStringLiteral("Athlete Recruiting"), QString(), QString(), QString(), QString(),
                                QString());
    return basReport::RunCrystalReport(s, run, file, QString(), QStringLiteral("Athlete Recruiting Report"), 0, 0, 0);
}

} // namespace kvr::athletes
