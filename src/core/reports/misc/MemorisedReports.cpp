/*
 * Keeps named report settings as rows of the CUSTOMRPTS table: it saves, lists, loads, renames and
 * deletes them, and maps a stored type to its texts and its window. A name is looked up together
 * with its type, so the same name may stand once under each type. Saving writes the columns common
 * to the types first and then those of the row's own type, in one transaction. Loading reads the
 * type back from the row and chooses the further fields by it. Rows are addressed by rowid, and
 * nothing is kept in memory between calls.
 */
#include "core/reports/misc/MemorisedReports.h"

#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

namespace kvr::basReport {

namespace {

constexpr int kStdNameSize = 8;

// An invalid date is bound as NULL, which clears the column; SetReportInfo then finds no valid
// date and keeps the caller's.
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : QVariant();
}

} // namespace

QString reportTypeText(int type) {
    switch (type) {
    case TypeTopTimes: return QStringLiteral("Top Times");
    case TypeTopTimesSpreadSheet: return QStringLiteral("Top Times Spread Sheet");
    case TypeMeetResults: return QStringLiteral("Meet Results");
    case TypeMeetEntries: return QStringLiteral("Meet Entries");
    default: return {};
    }
}

// Unlike reportTypeText, a type without a case here comes out as its number, so type 1 is listed
// as "1" and not as an empty text.
QString reportTypeListText(int type) {
    switch (type) {
    case TypeTopTimes: return QStringLiteral("Top Times");
    case TypeMeetResults: return QStringLiteral("Meet Results");
    case TypeMeetEntries: return QStringLiteral("Meet Entry");
    default: return QString::number(type);
    }
}

QString normalisedReportName(const QString& typed) {
    // The second trim is for the cut: 29 letters, a blank and another word are cut to 30
    // characters ending in a blank, and stored as the 29 letters.
    return typed.trimmed().left(kReportNameSize).trimmed();
}

QStringList memorisedNames(db::Database& user, int type) {
    QStringList out;
    db::RowSet rows =
        user.openRowSet(QStringLiteral("SELECT Name FROM CUSTOMRPTS WHERE Type = ? ORDER BY Name"), {type});
    // Both ends at once means there are no rows, so moveFirst is reached only when there is one to
    // go to.
    if (rows.bof() && rows.eof()) return out;
    rows.moveFirst();
    while (!rows.eof()) {
        out << rows.value(0).toString();
        rows.moveNext();
    }
    return out;
}

// Normalises the name itself, so callers may pass it as typed. Should several rows match, the
// lowest rowid is taken. NOCASE folds only the ASCII letters in SQLite, so "É" and "é" stay
// different names.
std::optional<qint64> findMemorised(db::Database& user, const QString& name, int type) {
    const QVariant id = user.scalar(
        QStringLiteral("SELECT rowid FROM CUSTOMRPTS WHERE Name = ? COLLATE NOCASE AND Type = ? ORDER BY rowid LIMIT 1"),
        {normalisedReportName(name), type});
    if (id.isNull()) return std::nullopt;
    return id.toLongLong();
}

// The checks and questions come before the transaction, so a refusal changes nothing and no
// transaction is held open while a message waits for an answer.
SaveOutcome SaveCustomReport(db::Database& user, const QString& typedName, int type, const CustomReportOptions& o) {
    const QString name = normalisedReportName(typedName);
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("You must enter a name."));
        return SaveOutcome::EmptyName;
    }
    // The length matters only with chkStandards on, because StdName is not written otherwise. A
    // name of exactly 8 characters passes.
    if (o.chkStandards && o.StdName.size() > kStdNameSize) {
        MsgBox(QStringLiteral("The name of the time standard is too long to be memorized."));
        return SaveOutcome::Refused;
    }
    std::optional<qint64> id = findMemorised(user, name, type);
    // The second button, No, is the default, so pressing Enter keeps the existing row. On Yes that
    // row is updated in place and keeps its rowid.
    if (id && MsgBox(QStringLiteral("That Report already exists.  Overwrite?"), mb::YesNo | mb::DefaultButton2) !=
                  MsgResult::Yes)
        return SaveOutcome::Declined;
    db::Transaction transaction(user);
    // A new row starts with just its name and type; after that new and existing rows go through
    // the same updates.
    if (!id) {
        user.execute(QStringLiteral("INSERT INTO CUSTOMRPTS (Name, Type) VALUES (?, ?)"), {name, type});
        // Must follow the INSERT directly: SQLite answers the rowid of the latest insert on this
        // connection.
        id = user.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    // Adds the rowid as the last parameter, matching the closing question mark. The values must
    // therefore be given in the order of the columns' question marks.
    auto set = [&](const QString& columns, db::Params params) {
        params << *id;
        user.execute(QStringLiteral("UPDATE CUSTOMRPTS SET ") + columns + QStringLiteral(" WHERE rowid = ?"), params);
    };
    set(QStringLiteral("Name = ?, Type = ?, Sex = ?, SortBy = ?, Prelim = ?, Splits = ?, Distance = ?, Stroke = ?,"
                       " chkSince = ?, SinceDate = ?, chkStandards = ?, chkGoals = ?, chkComments = ?, chkImprove = ?"),
        {name, type, o.Sex, o.SortBy, o.Prelim, o.Splits, o.Distance, o.Stroke, o.chkSince, dateOrNull(o.SinceDate),
         o.chkStandards, o.chkGoals, o.chkComments, o.chkImprove});
    // With standards off the column keeps what an earlier save left there; SetReportInfo reads it
    // only when chkStandards is set.
    if (o.chkStandards) set(QStringLiteral("StdName = ?"), {o.StdName});
    // The columns that depend on the type. MeetType is cut to its first three characters, and any
    // nonzero chkBest is stored as -1.
    if (type == TypeTopTimes || type == TypeTopTimesSpreadSheet) {
        set(QStringLiteral("Course = ?, chkUntil = ?, chkChronological = ?, TopN = ?, MeetType = ?"),
            {o.Course, o.chkUntil, o.chkChronological, o.TopN, o.MeetType.left(3)});
        // As with StdName, an unused date is left as it was, and the flag decides whether it
        // counts.
        if (o.chkUntil) set(QStringLiteral("UntilDate = ?"), {dateOrNull(o.UntilDate)});
    } else if (type == TypeMeetResults || type == TypeMeetEntries) {
        set(QStringLiteral("chkActual = ?, chkBest = ?, Orientation = ?"),
            {o.chkActual, o.chkBest != 0 ? -1 : 0, o.Orientation});
    }
    transaction.commit();
    return SaveOutcome::Saved;
}

QList<MemorisedRow> memorisedReports(db::Database& user, int typeFilter, MemorisedSort sort) {
    QString sql = QStringLiteral("SELECT rowid AS id, Name, Type FROM CUSTOMRPTS");
    db::Params params;
    if (typeFilter != 99) {
        sql += QStringLiteral(" WHERE Type = ?");
        params << typeFilter;
    }
    // The rowid settles ties, so rows with the same type or name come in the same order each time.
    sql += sort == MemorisedSort::Name       ? QStringLiteral(" ORDER BY Name, rowid")
           : sort == MemorisedSort::TypeDesc ? QStringLiteral(" ORDER BY Type DESC, rowid")
                                             : QStringLiteral(" ORDER BY Type, rowid");
    QList<MemorisedRow> out;
    db::RowSet rows = user.openRowSet(sql, params);
    if (rows.bof() && rows.eof()) return out;
    rows.moveFirst();
    while (!rows.eof()) {
        out << MemorisedRow{rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toInt()};
        rows.moveNext();
    }
    return out;
}

// A rowid that is not there leaves the record untouched. The caller's record supplies the values
// for the fields that are not loaded.
void SetReportInfo(db::Database& user, qint64 id, CustomReportOptions& o) {
    db::RowSet r = user.openRowSet(QStringLiteral("SELECT * FROM CUSTOMRPTS WHERE rowid = ?"), {id});
    if (r.bof() && r.eof()) return;
    r.moveFirst();
    // A NULL column reads as 0 here and as false in the next helper, where any nonzero value, 1 or
    // -1, is true.
    auto i = [&](const char* f) { return r.value(QString::fromLatin1(f)).toInt(); };
    auto b = [&](const char* f) { return r.value(QString::fromLatin1(f)).toInt() != 0; };
    auto t = [&](const char* f) {
        const QVariant v = r.value(QString::fromLatin1(f));
        return v.isNull() ? QString() : v.toString();
    };
    o.Name = t("Name");
    o.Sex = i("Sex");
    o.SortBy = i("SortBy");
    o.Prelim = i("Prelim");
    o.Splits = i("Splits");
    o.Distance = i("Distance");
    o.Stroke = i("Stroke");
    o.chkStandards = b("chkStandards");
    if (o.chkStandards) o.StdName = t("StdName");
    o.chkSince = b("chkSince");
    const QDate since = r.value(QStringLiteral("SinceDate")).toDate();
    // The date is replaced only if the flag is on and the stored date is valid; otherwise the
    // record keeps the one it had.
    if (o.chkSince && since.isValid()) o.SinceDate = since;
    o.chkImprove = i("chkImprove");
    const int type = i("Type");
    if (type == TypeTopTimes) {
        o.Course = i("Course");
        o.chkUntil = b("chkUntil");
        const QDate until = r.value(QStringLiteral("UntilDate")).toDate();
        if (o.chkUntil && until.isValid()) o.UntilDate = until;
        o.chkChronological = b("chkChronological");
        o.TopN = i("TopN");
        o.MeetType = t("MeetType");
        o.chkGoals = b("chkGoals");
        o.chkComments = b("chkComments");
    } else {
        o.chkBest = i("chkBest");
        o.chkActual = b("chkActual");
        o.Orientation = i("Orientation");
    }
}

// A name over the limit is refused here, while SaveCustomReport cuts it.
bool renameMemorised(db::Database& user, qint64 id, const QString& typedName) {
    const QString name = typedName.trimmed();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("You must enter a name."));
        return false;
    }
    if (name.size() > kReportNameSize) {
        MsgBox(QStringLiteral("Give your report a meaningful name of up to 30 characters."));
        return false;
    }
    const int type = user.scalar(QStringLiteral("SELECT Type FROM CUSTOMRPTS WHERE rowid = ?"), {id}).toInt();
    const std::optional<qint64> other = findMemorised(user, name, type);
    // Finding the row itself is no clash, so changing only the case, "Relays" to "relays", goes
    // through.
    if (other && *other != id) {
        MsgBox(QStringLiteral("This Report name already exists for this report type.\rPlease choose another Report name."));
        return false;
    }
    user.execute(QStringLiteral("UPDATE CUSTOMRPTS SET Name = ? WHERE rowid = ?"), {name, id});
    return true;
}

void removeMemorised(db::Database& user, qint64 id) {
    user.execute(QStringLiteral("DELETE FROM CUSTOMRPTS WHERE rowid = ?"), {id});
}

std::optional<ReportWindowRequest> reportWindowFor(int type) {
    switch (type) {
    case TypeTopTimes: return ReportWindowRequest{QStringLiteral("frmRptTopTimes"), false, false};
    // Results and entries share one window, so only the two flags tell it which mode to open in.
    case TypeMeetResults: return ReportWindowRequest{QStringLiteral("frmRptMeet"), false, false};
    case TypeMeetEntries: return ReportWindowRequest{QStringLiteral("frmRptMeet"), true, true};
    default: return std::nullopt;
    }
}

} // namespace kvr::basReport
