#pragma once

#include "core/interchange/import/CheckValues.h"
#include "core/interchange/import/ImportState.h"
#include "core/interchange/import/ImportWindow.h"
#include "support/TestEnv.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>


namespace importtest {

// A fixed-width line built column by column (columns 1-based).
class Line {
public:
    explicit Line(const QString& code, int width = 160) : m_text(width, QLatin1Char(' ')) { put(1, code); }
    Line& put(int column, const QString& value) {
        m_text.replace(column - 1, value.size(), value);
        return *this;
    }
    Line& put(int column, const char* value) { return put(column, QString::fromLatin1(value)); }
    // Right-justified in width columns.
    Line& right(int column, int width, const QString& value) { return put(column, value.rightJustified(width)); }
    // "N" in column 158 and the check value in 159-160.
    Line& px2() {
        put(158, "N");
        return put(159, kvr::interchange::CheckValuePX2Line(m_text));
    }
    Line& ov3() { return put(129, kvr::interchange::CheckValueOV3Line(m_text)); }
    QString text() const { return m_text; }
    operator QString() const { return m_text; }

private:
    QString m_text;
};

inline Line a0(const char* fileCode = "02") {
    return Line("A0").put(3, "1").put(4, "V3      ").put(12, fileCode).put(44, "Meet Manager 9").put(64, "7.0")
        .put(74, "JANE HOST").put(94, "555-1234").put(106, "06152024");
}
inline Line b1(const char* name = "SPRING INVITATIONAL", const char* start = "06142024", const char* end = "06152024",
               const char* course = "Y") {
    return Line("B1").put(3, "1").put(12, name).put(86, "AUSTIN TX 78701 USA").put(122, start).put(130, end)
        .put(150, course);
}
inline Line c1() { return Line("C1").put(3, "1").put(12, "ST").put(14, "ABC").put(18, "AQUA BEARS"); }
// A D0 line: name, sex, event (distance, stroke, number), age code, times.
inline Line d0(const char* name, const char* sex = "M", int distance = 100, const char* stroke = "1",
               int event = 12, const char* prelim = "", const char* finals = "1:02.34", const char* course = "Y") {
    Line l("D0");
    l.put(3, "1").put(12, name).put(56, "03152010").put(64, "14").put(66, sex).put(67, sex)
        .right(68, 4, QString::number(distance)).put(72, stroke).right(73, 3, QString::number(event))
        .put(77, "1314").put(81, "06142024");
    if (*prelim) l.right(98, 8, QString::fromLatin1(prelim)).put(106, course);
    if (*finals) l.right(116, 8, QString::fromLatin1(finals)).put(124, course);
    l.right(133, 3, "3").right(136, 3, "2");
    return l;
}
inline Line d3() { return Line("D3").put(3, "ABCDEF123456").put(17, "JOHNNY"); }
inline Line z0() { return Line("Z0").put(3, "1").put(12, "02"); }

// A line of a marked (PX2) file: the header names the maker, as only the maker's marked files are read.
// A G0 line of split times: sequence, total, split distance, split code ("C" or "I"), round.
inline Line g0(const char* name, int sequence, int total, int distance, const char* code, const char* round,
               const QList<const char*>& times) {
    Line l("G0");
    l.put(3, "1").put(16, name).put(56, QString::number(sequence)).right(57, 2, QString::number(total))
        .right(59, 4, QString::number(distance)).put(63, code).put(144, round);
    for (int i = 0; i < times.size(); ++i) l.right(64 + 8 * i, 8, QString::fromLatin1(times[i]));
    return l;
}

// An E0 relay line: distance, SDIF relay stroke ("6" free, "7" medley), event, prelim and finals times.
inline Line e0(int distance, const char* stroke, int event, const char* prelim, const char* finals) {
    Line l("E0");
    l.put(12, "A").put(15, "ABC").right(19, 2, "4").put(21, "M").right(22, 4, QString::number(distance))
        .put(26, stroke).right(27, 3, QString::number(event)).put(31, "1314");
    if (*prelim) l.right(55, 8, prelim).put(63, "Y");
    if (*finals) l.right(73, 8, finals).put(81, "Y");
    return l;
}

// An F0 relay leg: name, sex, finals order and leg time.
inline Line f0(const char* name, const char* sex, const char* finalsOrder, const char* legTime) {
    return Line("F0").put(15, "ABC").put(22, "A").put(23, name).put(74, "14").put(76, sex).put(79, finalsOrder)
        .right(80, 8, legTime).put(88, "Y");
}

inline QString marked(const QString& line) {
    Line l("");
    l.put(1, line);
    if (line.startsWith(QLatin1String("A0"))) l.put(44, "Orvane, Ltd         ");
    return l.px2();
}

inline QByteArray crlf(const QStringList& lines, const char* end = "\r\n") {
    QByteArray out;
    for (const QString& l : lines) out += l.toLatin1() + end;
    return out;
}

inline kvr::import::CurrentSwimmer john(qint32 athlete = 1) {
    kvr::import::CurrentSwimmer s;
    s.Athlete = athlete;
    s.First = QStringLiteral("JOHN");
    s.Last = QStringLiteral("SMITH");
    s.Sex = QStringLiteral("M");
    return s;
}

// A window that records what the passes show and can cancel after a number of lines.
struct RecordingWindow : kvr::import::ImportWindow {
    QMap<int, QString> info, recs;
    QMap<int, int> checked, imported;
    QStringList status;
    int cancelAfter = -1; // lines until the cancel question is answered Yes
    int linesSeen = 0;
    void setInfo(int i, const QString& t) override { info[i] = t; }
    void setRecsCaption(int i, const QString& t) override { recs[i] = t; }
    void showCheckedCount(int i, int v) override { checked[i] = v; }
    void showImportedCount(int i, int v) override { imported[i] = v; }
    void setStatusText(const QString& t) override { status << t; }
    bool letEventsThrough() override {
        ++linesSeen;
        return cancelAfter < 0 || linesSeen <= cancelAfter;
    }
};

} // namespace importtest
