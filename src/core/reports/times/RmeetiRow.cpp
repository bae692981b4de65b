#include "core/reports/times/RmeetiRow.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "platform/db/Database.h"
#include "platform/db/Statement.h"
#include "platform/text/DateOrder.h"

#include <QLocale>
#include <QStringList>

namespace kvr::times {

namespace {

struct ColumnInfo {
    const char* name;
    int textSize; // 0: not a text column
    bool integer; // Integer columns default to 0
};

constexpr std::array<ColumnInfo, kRmeetiColumns> kColumns = {{
    {"MEET", 45, false},     {"MEETSTART", 0, false}, {"STROKE", 12, false},  {"DISTANCE", 12, false},
    {"LAST", 20, false},     {"FIRST", 20, false},    {"INITIAL", 1, false},  {"COURSE", 2, false},
    {"SCORE", 12, false},    {"F_P", 1, false},       {"SPLIT", 0, false},    {"EX", 1, false},
    {"LO_HI", 0, true},      {"MTEV", 8, false},      {"SEX", 1, false},      {"AGE", 0, true},
    {"BIRTH", 0, false},     {"PLACE", 0, true},      {"POINTS", 0, false},   {"MISC", 4, false},
    {"IMPROV", 0, false},    {"MEETEND", 0, false},   {"MEETID", 0, false},   {"POTMEET", 45, false},
    {"POTDATE", 0, false},   {"I_R", 1, false},       {"LETTER", 1, false},   {"MEETCRS", 2, false},
    {"CONVT", 0, false},     {"INTSTROKE", 0, true},  {"ATHLETE", 0, false},  {"INTDIST", 0, true},
    {"MEETTYPE", 3, false},  {"SORTORDER", 0, true},  {"NAME", 43, false},    {"EVENTSEX", 1, false},
    {"ID_NO", 17, false},    {"COMMENT", 50, false},
}};

} // namespace

RmeetiRow::RmeetiRow() {
    for (int i = 0; i < kRmeetiColumns; ++i)
        if (kColumns[size_t(i)].integer) v[size_t(i)] = 0;
}

RmeetiWriter::RmeetiWriter(db::Database& reports) {
    QStringList names, marks;
    for (const ColumnInfo& c : kColumns) {
        names << QString::fromLatin1(c.name);
        marks << QStringLiteral("?");
    }
    m_insert = std::make_unique<db::Statement>(
        reports, QStringLiteral("INSERT INTO RMEETI (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')));
}

RmeetiWriter::~RmeetiWriter() = default;

void RmeetiWriter::add(const RmeetiRow& row) {
    for (int i = 0; i < kRmeetiColumns; ++i) {
        const QVariant& value = row.v[size_t(i)];
        const int size = kColumns[size_t(i)].textSize;
        if (size > 0 && !value.isNull() && value.toString().size() > size)
            m_insert->bind(i + 1, QVariant(value.toString().left(size)));
        else
            m_insert->bind(i + 1, value);
    }
    m_insert->run();
}

QString reportCase(const Session& session, const QString& text) {
    return session.gRptUcase ? text.toUpper() : text;
}

void setNames(RmeetiRow& row, const Session& session, const QString& last, const QString& first,
              const QString& initial, const QString& pref) {
    const QString l = last.trimmed(), f = first.trimmed(), i = initial.trimmed(), p = pref.trimmed();
    row[Col::LAST] = reportCase(session, last);
    if (p.isEmpty()) {
        row[Col::FIRST] = reportCase(session, first);
        row[Col::INITIAL] = initial;
    } else {
        row[Col::FIRST] = reportCase(session, pref);
        row[Col::INITIAL] = QString();
    }
    QString name = l + QStringLiteral(", ");
    if (!p.isEmpty()) name += p;
    else {
        name += f;
        if (!i.isEmpty()) name += QLatin1Char(' ') + i;
    }
    row[Col::NAME] = reportCase(session, name);
}

QString eventNumberText(const QVariant& mtev, const QVariant& mtevx) {
    const QString number = mtev.isNull() ? QString() : mtev.toString().trimmed();
    if (number.isEmpty() || number == QLatin1String("0")) return {};
    QString text = number + (mtevx.isNull() ? QString() : mtevx.toString().trimmed());
    return basUtil::PlaceText(text);
}

int distanceOfFilter(int listIndex) {
    static const int distances[] = {0, 25, 50, 100, 200, 400, 500, 800, 1000, 1500, 1650};
    if (listIndex <= 0) return 0;
    if (listIndex <= 10) return distances[listIndex];
    return listIndex + 9980;
}

int AgeAtMeet(const QDate& date, const QDate& birth) {
    int years = date.year() - birth.year();
    if (date.month() < birth.month() || (date.month() == birth.month() && date.day() < birth.day())) --years;
    return years < 1 ? 1 : years;
}

QString mediumDate(const QDate& date) {
    return dates::mediumText(date);
}

bool isRealDate(const QDate& date) {
    return date.isValid() && date != QDate(1900, 1, 1);
}

} // namespace kvr::times
