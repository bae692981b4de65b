/*
 * Turns the records held in ImportState into rows for the work table RPTISDIN and writes them
 * there. The two Add functions each append one row from the last D0 or D1 record together with the
 * current meet and team, so those lines must be loaded beforehand. They also leave the split name
 * in the gImport name fields of the state. writeReportRows later replaces the whole table with the
 * collected list.
 */
#include "core/interchange/import/ImportRows.h"

#include "core/app/basUtil.h"
#include "core/interchange/import/SdifRecords.h"
#include "core/interchange/import/FileInfo.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"
#include "platform/text/DateOrder.h"

#include <QLocale>

namespace kvr::import {

QString reportDate(const QDate& date) {
    if (!date.isValid() || date == kNoDate || date == kBlankFileDate) return QString();
    // A date the user reads: day and month in the user's order.
    return dates::numericText(date);
}

namespace {

// Copies the meet and team last loaded, so a swimmer's row belongs to the B1 and C1 lines that
// came before it.
void meetAndTeam(const ImportState& s, ReportRow& r) {
    r.MEETNAME = s.B1Rec.MeetName.trimmed();
    r.MEETBEG = reportDate(s.B1Rec.Start);
    r.MEETEND = reportDate(s.B1Rec.End);
    r.LSC = s.C1Rec.LSC.left(3);
    r.TEAMCODE = s.C1Rec.FullTeam.trimmed();
    r.TEAMNAME = s.C1Rec.TeamName.trimmed();
}

// The parts of a "Last, First I" name in the letter case of the file (the split itself upper-cases).
void splitAsWritten(const QString& name, QString& first, QString& last, QString& initial) {
    const QString body = name.trimmed();
    const int comma = body.indexOf(QLatin1String(", "));
    if (comma < 1 || comma >= body.size() - 2) return;
    QString rest = body.mid(comma + 2).trimmed();
    QString mi;
    // A single character after a blank is the initial; "Mary Ann" has none, as its last but one
    // character is a letter.
    if (rest.size() > 2 && rest.at(rest.size() - 2) == QLatin1Char(' ')) {
        mi = rest.right(1);
        rest = rest.left(rest.size() - 2).trimmed();
    }
    if (rest.isEmpty()) return;
    last = body.left(comma).trimmed();
    first = rest;
    initial = mi;
}

// Text that is not a number reaches StrokeText as 0.
QString strokeName(const QString& code) {
    if (code == QLatin1String("6") || code == QLatin1String("7")) return QStringLiteral("Diving");
    return basUtil::StrokeText(code.toInt(), QStringLiteral("I"));
}

} // namespace

bool AddSDIFResultRow(ImportState& s, QList<ReportRow>& rows, bool entries, const QString& reason) {
    const D0Record& d = s.D0Rec;
    // Nothing is added to rows when the split fails, and the caller learns it from the result.
    if (!SplitSwimmerName(d.Name, s.gImportFirst, s.gImportLast, s.gImportInitial)) return false;
    ReportRow r;
    r.REASON = reason.left(1);
    meetAndTeam(s, r);
    r.AGE = d.AgeText.trimmed();
    r.BIRTH = reportDate(d.Birth);
    // The name as the file wrote it: the report prints it in capitals when reports are in upper case.
    QString first = s.gImportFirst, last = s.gImportLast, initial = s.gImportInitial;
    // The names start out as the split left them, which is what the row shows if the text as
    // written cannot be taken apart.
    splitAsWritten(d.NameText, first, last, initial);
    r.LN = last.left(20);
    r.FN = first.left(20);
    r.MI = initial.left(1);
    // With gD3Seen set the number comes from D3Rec, so the D3 line has to be loaded before this
    // call.
    r.ID_NO = (s.gD3Seen ? s.D3Rec.RegNo : d.RegNo).trimmed().left(17);
    r.SEX = d.Sex.trimmed();
    r.EVSEX = d.EventSex.trimmed();
    r.IntDIST = d.Distance;
    // For stroke "6" the text is the distance plus 9990, so 1 becomes "9991", while IntDIST keeps
    // the plain 1.
    r.DIST = d.Stroke == QLatin1String("6") ? QString::number(d.Distance + 9990) : basUtil::DistanceText(d.Distance);
    r.IntSTROKE = static_cast<int>(numberValue(d.Stroke));
    r.STROKE = strokeName(d.Stroke).left(15);
    r.LO_HI = d.LoHi;
    if (entries) {
        // An entry with stroke "6" leaves its time and course blank.
        if (d.Stroke != QLatin1String("6")) {
            r.F_TIME = d.SeedText.trimmed();
            r.F_CORS = d.SeedCourse.trimmed();
        }
    } else {
        r.P_TIME = d.PrelimText.trimmed();
        r.P_CORS = d.PrelimCourse.trimmed();
        r.F_TIME = d.FinalsText.trimmed();
        r.F_CORS = d.FinalsCourse.trimmed();
    }
    rows << r;
    return true;
}

// The event fields keep their defaults: zero for the numbers, empty for the texts. The name is
// stored as the split gives it, not in the letter case of the file.
bool AddSDIFSwimmerRow(ImportState& s, QList<ReportRow>& rows) {
    const D1Record& d = s.D1Rec;
    if (!SplitSwimmerName(d.Name, s.gImportFirst, s.gImportLast, s.gImportInitial)) return false;
    ReportRow r;
    meetAndTeam(s, r);
    r.SEX = d.Sex.trimmed();
    r.AGE = d.AgeText.left(2);
    r.BIRTH = reportDate(d.Birth);
    r.LN = s.gImportLast.left(20);
    r.FN = s.gImportFirst.left(20);
    r.MI = s.gImportInitial.left(1);
    r.ID_NO = d.RegNo.trimmed().left(17);
    rows << r;
    return true;
}

void writeReportRows(db::Database& reports, const QList<ReportRow>& rows) {
    // Deleting the old rows and adding the new ones belong to one transaction, so both take effect
    // with the commit at the end. An empty list leaves an empty table.
    db::Transaction transaction(reports);
    reports.execute(QStringLiteral("DELETE FROM RPTISDIN"));
    db::TableCursor t = reports.openTable(QStringLiteral("RPTISDIN"));
    // Cuts each text to the width given for its field; for MEETNAME, which the row builders only
    // trim, this is the only cut.
    auto text = [&](const char* field, const QString& v, int width) {
        t.setValue(QString::fromLatin1(field), v.left(width));
    };
    for (const ReportRow& r : rows) {
        t.addNew();
        text("REASON", r.REASON, 1);
        text("MEETNAME", r.MEETNAME, 45);
        text("MEETBEG", r.MEETBEG, 10);
        text("MEETEND", r.MEETEND, 10);
        text("LSC", r.LSC, 3);
        text("TEAMCODE", r.TEAMCODE, 5);
        text("TEAMNAME", r.TEAMNAME, 30);
        text("EVSEX", r.EVSEX, 1);
        text("DIST", r.DIST, 12);
        text("STROKE", r.STROKE, 15);
        t.setValue(QStringLiteral("LO_HI"), r.LO_HI);
        text("P_TIME", r.P_TIME, 8);
        text("P_CORS", r.P_CORS, 1);
        text("F_TIME", r.F_TIME, 8);
        text("F_CORS", r.F_CORS, 1);
        text("AGE", r.AGE, 2);
        text("SEX", r.SEX, 1);
        text("BIRTH", r.BIRTH, 10);
        text("LN", r.LN, 20);
        text("FN", r.FN, 20);
        text("MI", r.MI, 1);
        text("ID_NO", r.ID_NO, 17);
        t.setValue(QStringLiteral("IntSTROKE"), r.IntSTROKE);
        t.setValue(QStringLiteral("IntDIST"), r.IntDIST);
        t.update();
    }
    transaction.commit();
}

QString validDateText(const QDate& date) {
    if (!date.isValid() || date == kNoDate || date == kBlankFileDate) return QString();
    // Always passes eight digits with the month first: 4 March 2024 goes in as "03042024".
    return SDIFDateText(date.toString(QStringLiteral("MMddyyyy")));
}

} // namespace kvr::import
