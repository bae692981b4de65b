#pragma once

// A generated family for the benchmarks: a user database of `swimmers` swimmers sharing `results`
// results, shaped as a family's data is. Each result is in an event of its own, and the meets list
// more events than the family swam (one in eight), so one swimmer's events are well under a quarter
// of the event table when there are four. Kinds, status codes, courses, goals, relay legs and a few
// comments are spread as they are in a real file; the places and ranks are worked out once.

#include "core/app/Session.h"
#include "core/results/Ranking.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>

namespace benchfamily {

struct Event {
    int distance, stroke, seconds;
};
inline constexpr Event kEvents[] = {{50, 1, 28},   {100, 1, 62},  {200, 1, 135}, {500, 1, 360}, {100, 2, 70},
                                    {200, 2, 150}, {100, 3, 78}, {200, 3, 170}, {100, 4, 68},  {200, 5, 150}};

inline const QStringList kFirstNames = {QStringLiteral("Mary"), QStringLiteral("Ann"), QStringLiteral("Tom"),
                                        QStringLiteral("Joe")};

// The settings the lists and reports read from the session.
inline void setUp(kvr::Session& s) {
    s.gUseLeadOff = true;
    s.gConvert = {1.0, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11, 1.11};
    s.gDistances = {" ", "  25", "  50", " 100", " 200", " 400", " 500", " 800", "1000", "1500", "1650",
                    "1 Meter", "3 Meter", "Platform"};
}

// Fills the open user database of the session with the family; the swimmers are numbered 1 to
// `swimmers`. The same seed gives the same family.
inline void fill(kvr::Session& s, int results, int swimmers, quint32 seed) {
    setUp(s);
    kvr::db::Database& db = *s.gDB;
    QRandomGenerator random(seed);
    kvr::db::Transaction transaction(db);
    for (int a = 0; a < swimmers; ++a)
        db.execute(QStringLiteral("INSERT INTO ATHLETE (Last, First, Sex, Birth) VALUES ('Reed', ?, ?, ?)"),
                   {kFirstNames.value(a % kFirstNames.size()) + (a >= kFirstNames.size() ? QString::number(a) : QString()),
                    a % 4 < 2 ? QStringLiteral("F") : QStringLiteral("M"), QDate(1985 + a, 3, 1 + a)});
    static const char* const types[] = {"AG", "HS", "ZQ", "OP"};
    const int meets = std::max(40, results / 100);
    for (int m = 1; m <= meets; ++m)
        db.execute(QStringLiteral("INSERT INTO MEET (MName, Start, Course, Type) VALUES (?, ?, 'Y', ?)"),
                   {QStringLiteral("%1 Meet %2").arg(random.bounded(2) ? QStringLiteral("spring") : QStringLiteral("Winter")).arg(m),
                    QDate(1990, 1, 1).addDays(m * 3), types[m % 4]});
    const QString event = QStringLiteral("INSERT INTO MTEVENT (Meet, MtEv, Distance, Stroke, I_R, Sex, Lo_Hi) "
                                         "VALUES (?, ?, ?, ?, 'I', 'F', 1314)");
    const QString result = QStringLiteral("INSERT INTO RESULT (MEET, ATHLETE, I_R, SCORE, F_P, NT, DISTANCE, STROKE, "
                                          "MTEVENT, COURSE, RANK, AGE, PLACE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 12, ?)");
    const QString comment = QStringLiteral("INSERT INTO tblComments (Athlete, ResultID, Comment) VALUES (?, ?, ?)");
    static const char* const courses[] = {"Y", "Y", "S", "L"};
    for (int i = 0; i < results; ++i) {
        const Event& e = kEvents[random.bounded(int(std::size(kEvents)))];
        const int meet = 1 + random.bounded(meets);
        // An event of the meet that no one of the family swam.
        if (i % 8 == 0) db.execute(event, {meet, i % 60 + 2, e.distance, e.stroke});
        db.execute(event, {meet, i % 60 + 1, e.distance, e.stroke});
        const qint64 mtEvent = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
        const int roll = random.bounded(100);
        const char* kind = roll < 88 ? "I" : roll < 94 ? "L" : roll < 97 ? "N" : "G";
        const int nt = random.bounded(100) < 5 ? random.bounded(1, 6) : 0;
        const qint32 score = nt ? 0 : e.seconds * 100 + random.bounded(e.seconds * 12) - e.seconds * 4;
        const int athlete = 1 + i % swimmers;
        db.execute(result, {meet, athlete, kind, score, random.bounded(3) ? "F" : "P", nt, e.distance, e.stroke, mtEvent,
                            courses[random.bounded(4)], random.bounded(9)});
        if (random.bounded(50) == 0)
            db.execute(comment, {athlete, db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong(),
                                 QStringLiteral("Note %1").arg(random.bounded(300))});
    }
    transaction.commit();
    kvr::results::AddRank(db, s.gUseLeadOff, nullptr);
}

// A home of the benchmark's own under path: the program folder and the data folder follow it.
inline void useHome(const QString& path) {
    const QByteArray root = path.toUtf8();
    qputenv("HOME", root);
    qputenv("KVR_E_HOME", root + "/program");
    qputenv("XDG_DATA_HOME", root + "/share");
    QDir().mkpath(QString::fromUtf8(root + "/program"));
}

// The process's CPU time in seconds.
inline double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The machine's load over the last minute.
inline double loadAverage() {
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

} // namespace benchfamily
