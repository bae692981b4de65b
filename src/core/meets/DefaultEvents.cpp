/*
 * Fills a meet that has no individual events with a standard list chosen by course letter.
 * defaultEventPairs supplies distance and stroke pairs, and LoadDefaultEvents writes each pair
 * twice, for M and then F, into the result or entry event table. The existence check, the course
 * check and the question all come before the transaction, so declining writes nothing.
 */
#include "core/meets/DefaultEvents.h"

#include "core/app/basErrors.h"
#include "core/meets/MeetsCommon.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"

namespace kvr::meets {

// The position of a list gives the stroke number, so the order of the inner lists matters. "Y" and
// "S" yield 7 + 4 + 4 + 4 + 3 = 22 pairs, "L" yields 17, and another letter yields none.
QList<QPair<int, int>> defaultEventPairs(const QString& courseLetter) {
    QList<QList<int>> byStroke;
    const QString c = courseLetter.trimmed().toUpper();
    if (c == u"Y")
        byStroke = {{25, 50, 100, 200, 500, 1000, 1650}, {25, 50, 100, 200}, {25, 50, 100, 200}, {25, 50, 100, 200},
                    {100, 200, 400}};
    else if (c == u"S")
        byStroke = {{25, 50, 100, 200, 400, 800, 1500}, {25, 50, 100, 200}, {25, 50, 100, 200}, {25, 50, 100, 200},
                    {100, 200, 400}};
    else if (c == u"L")
        byStroke = {{50, 100, 200, 400, 800, 1500}, {50, 100, 200}, {50, 100, 200}, {50, 100, 200}, {200, 400}};
    QList<QPair<int, int>> pairs;
    // s counts from 0 and stroke numbers from 1: the first "Y" pair is (25, 1) and the last is
    // (400, 5).
    for (int s = 0; s < byStroke.size(); ++s)
        for (int distance : byStroke[s]) pairs.append({distance, s + 1});
    return pairs;
}

QString defaultEventsQuestion() {
    return QStringLiteral("No events have been setup for the selected Meet.\r\r"
                          "Do you want KVR-E to automatically load the default events ?");
}

bool LoadDefaultEvents(db::Database& database, Prompt& prompt, qint32 meet, const QString& courseLetter,
                       bool forResults, bool noAsk) {
    const QString table = forResults ? QStringLiteral("MTEVENT") : QStringLiteral("MTEVENTE");
    return basErrors::guarded(
        QStringLiteral("basUtil.LoadDefaultEvents"),
        [&] {
            // Existing individual events count as success, with no question and no change. Relay
            // events alone do not stop the load.
            if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE I_R = 'I' AND Meet = ?").arg(table),
                                {meet})
                    .toLongLong() > 0)
                return true;
            const QString letter = courseLetter.trimmed().toUpper();
            const QList<QPair<int, int>> pairs = defaultEventPairs(letter);
            // A meet without a course of its own has no standard programme.
            if (pairs.isEmpty()) return false;
            if (!noAsk && !askYesNo(prompt, defaultEventsQuestion(), kAppTitle)) return false;

            db::Transaction transaction(database);
            // Relay events already numbered keep their numbers; the defaults follow them.
            int number =
                database.scalar(QStringLiteral("SELECT COALESCE(MAX(MtEv), 0) FROM %1 WHERE Meet = ?").arg(table), {meet})
                    .toInt() +
                1;
            // Lo_Hi is fixed at 99, which as low * 100 + high means ages 0 to 99.
            const QString insert = QStringLiteral("INSERT INTO %1 (Meet, MtEv, Lo_Hi, Course, Distance, Stroke, Sex, I_R)"
                                                  " VALUES (?, ?, 99, ?, ?, ?, ?, 'I')")
                                       .arg(table);
            // number rises with each insert, so the two sexes of a pair are neighbours: M 1, F 2,
            // then M 3 for the next distance. A "Y" meet gets 44 events.
            for (const auto& pair : pairs)
                for (const char* sex : {"M", "F"})
                    database.execute(insert, {meet, number++, letter, pair.first, pair.second, QString::fromLatin1(sex)});
            transaction.commit();
            return true;
        },
        [] { return false; });
}

} // namespace kvr::meets
