#include "core/calendar/Calendar.h"

#include "core/app/VbRuntime.h"
#include "core/app/basUtil.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

#include <QDateTime>
#include <QRegularExpression>

namespace kvr::calendar {

namespace {

const QDate kZeroDate(1899, 12, 30);

const QString kEventColumns = QStringLiteral("ID, Athlete, \"DATE\", Type, StartTime, EndTime, Comment");

EventRow readEvent(const db::RowSet& rows) {
    EventRow r;
    r.id = rows.value(0).toInt();
    r.athlete = rows.value(1).toInt();
    const QVariant date = rows.value(2);
    r.date = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
    const QVariant type = rows.value(3);
    r.type = type.isValid() && !type.isNull() ? type.toInt() : -1;
    r.start = timeOf(rows.value(4));
    r.end = timeOf(rows.value(5));
    const QVariant comment = rows.value(6);
    r.commentNull = !comment.isValid() || comment.isNull();
    r.comment = comment.toString();
    return r;
}

QList<EventRow> readAll(db::RowSet& rows) {
    QList<EventRow> out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) out << readEvent(rows);
    return out;
}

QString sqlTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

} // namespace

const QStringList& StyleArray() {
    static const QStringList names = {QString(),
                                      QString(),
                                      QStringLiteral("Meet"),
                                      QStringLiteral("Goal"),
                                      QStringLiteral("Meeting"),
                                      QStringLiteral("Note"),
                                      QStringLiteral("Health"),
                                      QStringLiteral("Vacation"),
                                      QStringLiteral("Multiple")};
    return names;
}

QString styleName(int type) { return type >= 0 && type < StyleArray().size() ? StyleArray()[type] : QString(); }

const QStringList& filterEntries() {
    static const QStringList entries = {QStringLiteral("All Events"), QStringLiteral("Meets"),
                                        QStringLiteral("Goals"),      QStringLiteral("Meetings"),
                                        QStringLiteral("Notes"),      QStringLiteral("Health"),
                                        QStringLiteral("Vacation")};
    return entries;
}

QString addMenuCaption(int type) {
    static const QStringList captions = {QStringLiteral("Add &Meet"), QStringLiteral("Add &Goal"),
                                         QStringLiteral("Add M&eeting"), QStringLiteral("Add &Note"),
                                         QStringLiteral("Add &Health"), QStringLiteral("Add &Vacation")};
    return type >= 2 && type <= 7 ? captions[type - 2] : QString();
}

namespace {
constexpr quint32 kRed = 0xFF0000, kYellow = 0xFFFF00, kGreen = 0x00FF00, kBlue = 0x0000FF, kCyan = 0x00FFFF,
                  kMagenta = 0xFF00FF, kWhite = 0xFFFFFF;
}

quint32 dayColor(int type) {
    static const quint32 colors[] = {kYellow, kCyan, kGreen, kMagenta, kBlue, kYellow, kRed, kCyan};
    return type >= 0 && type <= 7 ? colors[type] : kWhite;
}

quint32 markColor(int type, bool yearView) {
    static const quint32 colors[] = {kWhite, kWhite, kGreen, kMagenta, kBlue, kYellow, kRed, kMagenta, kWhite};
    if (yearView && type == Vacation) return kCyan;
    return type >= 0 && type <= 8 ? colors[type] : kWhite;
}

std::optional<QTime> timeOf(const QVariant& stored) {
    if (!stored.isValid() || stored.isNull()) return std::nullopt;
    switch (stored.typeId()) {
    case QMetaType::QDateTime:
        return stored.toDateTime().time();
    case QMetaType::QDate:
        return QTime(0, 0);
    case QMetaType::QTime:
        return stored.toTime();
    default:
        break;
    }
    if (auto t = parseTimeText(stored.toString())) return t;
    const QDateTime dt = QDateTime::fromString(stored.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return dt.time();
    return std::nullopt;
}

QVariant storedTime(const QTime& time) { return QDateTime(kZeroDate, time); }

QString dayViewTimeText(const QTime& time, bool clock12) {
    return clock12 ? time.toString(QStringLiteral("hh:mmAP")) : time.toString(QStringLiteral("hh:mm"));
}

QString editorTimeText(const QTime& time, bool clock12) {
    return clock12 ? time.toString(QStringLiteral("h:mm AP")) : time.toString(QStringLiteral("hh:mm"));
}

std::optional<QTime> parseTimeText(const QString& text) {
    const QString t = text.trimmed().toUpper();
    if (t.isEmpty()) return std::nullopt;
    static const QStringList formats = {QStringLiteral("h:mm"),       QStringLiteral("h:mmAP"),
                                        QStringLiteral("h:mm AP"),    QStringLiteral("h:mm:ss"),
                                        QStringLiteral("h:mm:ssAP"),  QStringLiteral("h:mm:ss AP")};
    for (const QString& f : formats) {
        const QTime parsed = QTime::fromString(t, f);
        if (parsed.isValid()) return parsed;
    }
    return std::nullopt;
}

bool showsTime(const QString& text, const std::optional<QTime>& time) {
    const std::optional<QTime> shown = parseTimeText(text);
    return time && shown && shown->hour() == time->hour() && shown->minute() == time->minute();
}

std::optional<QTime> eventTimeOf(const QString& text, const std::optional<QTime>& stored) {
    if (showsTime(text, stored)) return stored;
    return parseTimeText(basUtil::ValidClockTime(text));
}

CalendarOptions GetOptions(db::Database& database, qint32 athlete) {
    static const char* fields[] = {"StartTimeDay", "EndTimeDay",   "StartSwim",    "EndSwim",    "StartDry",
                                   "EndDry",       "StartMeet",    "EndMeet",      "StartGoal",  "EndGoal",
                                   "StartMeeting", "EndMeeting",   "StartNote",    "EndNote",    "StartHealth",
                                   "EndHealth",    "StartVacation", "EndVacation"};
    CalendarOptions options;
    for (size_t i = 0; i < options.times.size(); ++i) options.times[i] = i % 2 == 0 ? QTime(5, 0) : QTime(21, 0);
    QStringList columns;
    for (const char* f : fields) columns << QLatin1Char('"') + QLatin1String(f) + QLatin1Char('"');
    columns << QStringLiteral("StartMonth");
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT %1 FROM ATHLETE WHERE Athlete = ?").arg(columns.join(QStringLiteral(", "))), {athlete});
    if (rows.eof()) return options;
    for (int i = 0; i < 18; ++i)
        if (auto t = timeOf(rows.value(i))) options.times[size_t(i)] = *t;
    // StartMonth counts January as 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = leading.match(rows.value(18).toString());
    if (m.hasMatch()) {
        const int month = m.captured(1).toInt() + 1;
        if (month >= 1 && month <= 12) options.firstMonth = month;
    }
    return options;
}

QList<EventRow> loadEvents(db::Database& database, qint32 athlete, int filter, const QDate& from, const QDate& to) {
    QString where;
    db::Params params;
    if (filter == MeetEvent) {
        where = QStringLiteral("Type = 2");
    } else if (filter > 0) {
        where = QStringLiteral("Type = ? AND Athlete = ?");
        params << filter << athlete;
    } else {
        where = QStringLiteral("(Athlete = ? OR Type = 2)");
        params << athlete;
    }
    if (from.isValid()) {
        where += QStringLiteral(" AND \"DATE\" >= ?");
        params << from;
    }
    if (to.isValid()) {
        where += QStringLiteral(" AND \"DATE\" < ?");
        params << to.addDays(1);
    }
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT %1 FROM tblEvents WHERE %2 ORDER BY \"DATE\", StartTime, ID").arg(kEventColumns, where),
        params);
    return readAll(rows);
}

QMap<QDate, Mark> marksOf(const QList<EventRow>& rows) {
    struct DayCount {
        int rows = 0;
        QString firstStyle; // the first styled row's style
    };
    QMap<QDate, DayCount> days;
    for (const EventRow& r : rows) {
        DayCount& d = days[r.date];
        ++d.rows;
        const QString style = styleName(r.type);
        if (d.firstStyle.isEmpty()) d.firstStyle = style;
    }
    QMap<QDate, Mark> marks;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        if (it->firstStyle.isEmpty()) continue; // workouts only
        if (it->rows > 1)
            marks.insert(it.key(), {styleName(Multiple), QStringLiteral("Multi")});
        else
            marks.insert(it.key(), {it->firstStyle, it->firstStyle});
    }
    return marks;
}

QList<EventRow> dayEvents(db::Database& database, qint32 athlete, const QDate& date) {
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT %1 FROM tblEvents WHERE (Athlete = ? OR Type = 2) AND \"DATE\" >= ? AND \"DATE\" < ?"
                       " ORDER BY StartTime, ID")
            .arg(kEventColumns),
        {athlete, date, date.addDays(1)});
    return readAll(rows);
}

DayEntry dayEntryOf(const EventRow& row, const CalendarOptions& options) {
    DayEntry e;
    e.id = row.id;
    e.type = row.type < 0 ? 0 : row.type;
    const int t = row.type >= 0 && row.type <= 7 ? row.type : 0;
    e.start = row.start.value_or(options.defaultStart(t));
    e.end = row.end.value_or(options.defaultEnd(t));
    e.text = row.commentNull ? styleName(row.type) : row.comment;
    if (!(e.start < e.end)) {
        // An hour long (an event late in the day ends at 11:59 PM). Nothing is written here: the day
        // view stores this end with storeAdjustedEnd and says so.
        e.adjusted = true;
        e.end = e.start.hour() >= 23 ? QTime(23, 59) : e.start.addSecs(3600);
    }
    return e;
}

QString adjustMessage(const DayEntry& entry, bool clock12) {
    if (entry.end == entry.start.addSecs(3600)) return kAdjustMessage;
    return QStringLiteral("End Time is less or equal to Start Time.\r\nAdjusting the End Time to ") +
           editorTimeText(entry.end, clock12) + QLatin1Char('.');
}

Mark dayMark(const QList<DayEntry>& entries) {
    QString first;
    for (const DayEntry& e : entries)
        if (first.isEmpty()) first = styleName(e.type);
    if (first.isEmpty()) return {};
    if (entries.size() > 1) return {styleName(Multiple), styleName(Multiple)};
    return {first, first};
}

QString dayListLine(const DayEntry& entry, bool clock12) {
    return dayViewTimeText(entry.start, clock12) + QLatin1Char(' ') + entry.text.left(30) + QStringLiteral("\r\n");
}

qint32 findDuplicate(db::Database& database, qint32 athlete, const QDate& date, int type, const QTime& start,
                     qint32 exclude) {
    QString sql = QStringLiteral("SELECT ID FROM tblEvents WHERE \"DATE\" >= ? AND \"DATE\" < ? AND Type = ?"
                                 " AND time(StartTime) = ? AND ID <> ?");
    db::Params params{date, date.addDays(1), type, sqlTime(start), exclude};
    if (type != MeetEvent) {
        sql += QStringLiteral(" AND Athlete = ?");
        params << athlete;
    }
    sql += QStringLiteral(" ORDER BY ID");
    const QVariant id = database.scalar(sql, params);
    return id.isValid() && !id.isNull() ? id.toInt() : 0;
}

QString addQuestion(const QString& style, const QString& dateText, const QString& startText) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("There is already a ") + style + QStringLiteral(" record for ") + dateText +
           QStringLiteral(" at ") + startText + crlf + QStringLiteral("If you add a new ") + style +
           QStringLiteral(", the start and end times will be incremented by 15 minutes.") + crlf +
           QStringLiteral("You should adjust those times to what you need.") + crlf + crlf +
           QStringLiteral("Do you wish to add a new ") + style + QStringLiteral(" record?") + crlf + crlf +
           QStringLiteral("Yes = Add new ") + style + crlf + QStringLiteral("No = Edit existing record") + crlf +
           QStringLiteral("Cancel = do nothing") + crlf;
}

std::optional<EventRow> eventById(db::Database& database, qint32 id) {
    db::RowSet rows =
        database.openRowSet(QStringLiteral("SELECT %1 FROM tblEvents WHERE ID = ?").arg(kEventColumns), {id});
    if (rows.eof()) return std::nullopt;
    return readEvent(rows);
}

QVariant healthValue(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch()) return 0.0;
    return m.captured(0).toDouble();
}

HealthValues healthValuesOf(db::Database& database, qint32 id, bool* found) {
    HealthValues values;
    db::RowSet rows =
        database.openRowSet(QStringLiteral("SELECT HR, SLEEP, WEIGHT, WELLNESS FROM tblHealth WHERE ID = ?"), {id});
    if (found) *found = !rows.eof();
    if (rows.eof()) return values;
    for (int i = 0; i < 4; ++i) values[size_t(i)] = rows.value(i);
    return values;
}

SaveOutcome saveEvent(db::Database& database, qint32 athlete, const EventInput& input) {
    SaveOutcome out;
    // A new event is stored on a date, never on none.
    if (input.addNew && !input.date.isValid()) return {false, 0, QStringLiteral("Invalid Date"), -1};
    std::optional<EventRow> existing;
    if (!input.addNew) {
        existing = eventById(database, input.id);
        if (!existing) return {false, 0, QStringLiteral("Record not found."), -1};
    }
    // A changed event's times that are left as they showed are kept as stored.
    const std::optional<QTime> start = eventTimeOf(input.startText, existing ? existing->start : std::nullopt);
    if (!start) return {false, 0, QStringLiteral("Invalid Start Time"), 0};
    const QDate date = input.addNew ? input.date : existing->date;
    // Two meets may start at one time. Another event is tested when added or moved to a new
    // start time, so a row that already shares its time can still take a new comment.
    const bool moved = input.addNew || existing->type != input.type || !existing->start || *existing->start != *start;
    if (input.type != MeetEvent && moved &&
        findDuplicate(database, athlete, date, input.type, *start, input.addNew ? 0 : input.id) != 0)
        return {false, 0, kDuplicateMessage, 0};

    const std::optional<QTime> end = eventTimeOf(input.endText, existing ? existing->end : std::nullopt);
    if (!end) return {false, 0, QStringLiteral("Invalid End Time"), 1};
    if (*end < *start) return {false, 0, kEndBeforeStart, -1};

    const QString comment = input.comment.left(80);
    db::Transaction transaction(database);
    qint32 id = input.id;
    if (input.addNew) {
        database.execute(QStringLiteral("INSERT INTO tblEvents (\"DATE\", Type, Athlete, StartTime, EndTime, Comment)"
                                        " VALUES (?, ?, ?, ?, ?, ?)"),
                         {date, input.type, athlete, storedTime(*start), storedTime(*end), comment});
        id = database.scalar(QStringLiteral("SELECT MAX(ID) FROM tblEvents")).toInt();
    } else {
        // Date and owner stay: a meet's rows keep the meet's number in Athlete.
        database.execute(QStringLiteral("UPDATE tblEvents SET StartTime = ?, EndTime = ?, Comment = ?, Type = ?"
                                        " WHERE ID = ?"),
                         {storedTime(*start), storedTime(*end), comment, input.type, id});
    }
    if (input.type == Health) {
        db::Params values;
        for (const QString& text : input.health) values << healthValue(text);
        // Wellness is a whole number: stored as it is shown, rounded as the column's type rounds.
        if (!values[3].isNull()) values[3] = qint64(vb::roundHalfEven(values[3].toDouble()));
        bool found = false;
        if (!input.addNew) healthValuesOf(database, id, &found);
        if (found) {
            values << id;
            database.execute(
                QStringLiteral("UPDATE tblHealth SET HR = ?, SLEEP = ?, WEIGHT = ?, WELLNESS = ? WHERE ID = ?"), values);
        } else {
            values << id << (input.addNew ? athlete : existing->athlete) << date;
            database.execute(QStringLiteral("INSERT INTO tblHealth (HR, SLEEP, WEIGHT, WELLNESS, ID, Athlete, \"DATE\")"
                                            " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                             values);
        }
    }
    transaction.commit();
    out.ok = true;
    out.id = id;
    return out;
}

void storeAdjustedEnd(db::Database& database, qint32 id, const QTime& end) {
    database.execute(QStringLiteral("UPDATE tblEvents SET EndTime = ? WHERE ID = ?"), {storedTime(end), id});
}

std::optional<QString> changeInPlace(db::Database& database, qint32 id, const EntryChange& change) {
    db::Transaction transaction(database);
    const std::optional<EventRow> row = eventById(database, id);
    if (!row) return std::nullopt;
    if (change.start)
        database.execute(QStringLiteral("UPDATE tblEvents SET StartTime = ? WHERE ID = ?"), {storedTime(*change.start), id});
    if (change.end)
        database.execute(QStringLiteral("UPDATE tblEvents SET EndTime = ? WHERE ID = ?"), {storedTime(*change.end), id});
    std::optional<QString> stored;
    if (change.text) {
        const bool meet = row->type == MeetEvent;
        stored = change.text->left(meet ? 30 : 80);
        database.execute(QStringLiteral("UPDATE tblEvents SET Comment = ? WHERE ID = ?"), {*stored, id});
        if (meet) database.execute(QStringLiteral("UPDATE MEET SET Remarks = ? WHERE Meet = ?"), {*stored, row->athlete});
    }
    transaction.commit();
    return stored;
}

QString deleteQuestion(const EventRow& row, const QString& dateText, const QString& entryText) {
    const QString startText = row.start ? row.start->toString(QStringLiteral("h:mm:ss AP")) : QString();
    return QStringLiteral("Event: ") + styleName(row.type) + QStringLiteral(" on ") + dateText +
           QStringLiteral(" starting at ") + startText + QStringLiteral("\r\nComment: ") + entryText +
           QStringLiteral("\r\n\r\nAre you sure you wish to remove this event?");
}

QString deleteMeetQuestion(const QString& comment) {
    return QStringLiteral("Warning: This will remove all the results from:\r\n") + comment +
           QStringLiteral("\r\nDo you still wish to delete this meet?");
}

void deleteEvent(db::Database& database, qint32 id) {
    db::Transaction transaction(database);
    database.execute(QStringLiteral("DELETE FROM tblHealth WHERE ID = ?"), {id});
    database.execute(QStringLiteral("DELETE FROM tblEvents WHERE ID = ?"), {id});
    transaction.commit();
}

} // namespace kvr::calendar
