/*
 * Supports entering one swimmer's leg of a relay, from the choice of event to the stored RESULT
 * row. LoadRelayCombo supplies the events, relayStroke and legDistance derive the leg's stroke and
 * distance from the chosen relay, and the check functions give the messages for bad or missing
 * input. SaveRelayLeg does not repeat those checks, so they belong before it. It looks for an
 * earlier leg, asks before replacing it, and then writes the row and places the affected runs
 * again in one transaction.
 */
#include "core/meets/RelayLegs.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/meets/Entries.h"
#include "core/meets/MeetsCommon.h"
#include "core/results/Ranking.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

namespace kvr::meets {

namespace {

QString sexWord(const QString& sex) {
    if (sex == QLatin1String("F")) return QStringLiteral("Female ");
    if (sex == QLatin1String("M")) return QStringLiteral("Male ");
    if (sex == QLatin1String("X")) return QStringLiteral("Mixed ");
    return QString();
}

} // namespace

QList<RelayChoice> LoadRelayCombo(db::Database& database, qint32 meet, const QString& sex) {
    QList<RelayChoice> out;
    // COALESCE makes an event without a letter sort as an empty one, ahead of 12A and 12B, and
    // MtEvent settles what is still equal.
    db::RowSet rows = database.openRowSet(
        QStringLiteral("SELECT MtEvent, Distance, Sex, Lo_Hi, Stroke FROM MTEVENT WHERE Meet = ? AND I_R = 'R'"
                       " AND (Sex = ? OR Sex = 'X') ORDER BY MtEv, COALESCE(MtEvX, ''), MtEvent"),
        {meet, sex});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        RelayChoice c;
        c.MtEvent = rows.value(0).toInt();
        c.Distance = rows.value(1).toInt();
        c.text = sexWord(rows.value(2).toString()) + basUtil::AgeGroupText(rows.value(3).toInt()) +
                 QLatin1Char(' ') + QString::number(c.Distance) + QLatin1Char(' ') +
                 basUtil::StrokeText(rows.value(4).toInt(), QStringLiteral("R"));
        out << c;
    }
    return out;
}

int relayStroke(const QString& relayText) {
    int stroke = 0;
    const QStringList words = {QStringLiteral("Free"), QStringLiteral("Back"), QStringLiteral("Breast"),
                               QStringLiteral("Fly")};
    // The loop has no early exit, so a later word overrides an earlier one. The match is
    // case-sensitive and i + 1 is the stroke number: "Breast" at index 2 gives 3.
    for (int i = 0; i < words.size(); ++i)
        if (relayText.contains(words[i])) stroke = i + 1;
    return stroke;
}

// Dividing by 4.0 keeps the fraction for the rounding: 200 gives 50, while 50 gives 12.5 and so
// 12.
int legDistance(int relayDistance) { return int(vb::roundHalfEven(relayDistance / 4.0)); }

// Tests characters only, not the form of the time: "1:2:3" and an empty text both pass.
bool timeCharactersOk(const QString& text) {
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char(':') && c != QLatin1Char('.')) return false;
    return true;
}

QString invalidTimeCharacters() { return QStringLiteral("Invalid characters in time."); }

QString relayChoiceMessage(const QString& kind, const QString& round, int stroke) {
    if (kind.isEmpty()) return QStringLiteral("Please select Leadoff or Non-Leadoff");
    if (round.isEmpty()) return QStringLiteral("Please select Final or Prelim");
    if (stroke == 0) return QStringLiteral("Please select a stroke");
    return QString();
}

QString overwriteLegQuestion() {
    return QStringLiteral("There is already a Relay leg entered for this event.") +
           QStringLiteral("Do you want to overwrite it?");
}

bool SaveRelayLeg(db::Database& database, const Session& session, Prompt& prompt, const RelayLeg& leg) {
    try {
        // Ordered by key, so if several legs match, the one with the lowest Result is overwritten.
        // Restricting I_R to L and N keeps the swimmer's other rows for this event out of reach.
        db::RowSet found = database.openRowSet(
            QStringLiteral("SELECT Result, I_R, Stroke, Distance, Course FROM RESULT WHERE Athlete = ? AND Meet = ?"
                           " AND MtEvent = ? AND F_P = ? AND I_R IN ('L', 'N') ORDER BY Result"),
            {leg.athlete, leg.meet, leg.mtEvent, leg.round});
        // Zero stands for no earlier leg and later selects between UPDATE and INSERT.
        qint32 existing = 0;
        QString oldKind, oldCourse;
        int oldStroke = 0, oldDistance = 0;
        if (found.recordCount() > 0) {
            if (prompt.msgBox(overwriteLegQuestion(), mb::YesNo | mb::DefaultButton2, kAppTitle) != MsgResult::Yes)
                return true;
            found.moveFirst();
            existing = found.value(0).toInt();
            // The old kind, stroke, distance and course must be read before the UPDATE replaces
            // them, as they name the run the leg is leaving.
            oldKind = found.value(1).toString().toUpper();
            oldStroke = found.value(2).toInt();
            oldDistance = found.value(3).toInt();
            oldCourse = found.value(4).toString();
        }
        const int distance = legDistance(leg.relayDistance);
        // A leg carries the swimmer's age at the meet, as an individual result does.
        int age = 0;
        {
            const QDate ageUp = meets::dateOf(database.scalar(QStringLiteral("SELECT AgeUp FROM MEET WHERE Meet = ?"), {leg.meet}));
            db::RowSet who =
                database.openRowSet(QStringLiteral("SELECT Birth, Age FROM ATHLETE WHERE Athlete = ?"), {leg.athlete});
            if (who.recordCount() > 0) {
                who.moveFirst();
                age = meets::swimmerAge(meets::dateOf(who.value(0)), vb::CInt(who.value(1).toDouble()), ageUp);
            }
        }
        db::Transaction transaction(database);
        if (existing != 0) {
            database.execute(QStringLiteral("UPDATE RESULT SET MtEvent = ?, Stroke = ?, F_P = ?, I_R = ?, Athlete = ?,"
                                            " Meet = ?, Score = ?, Distance = ?, Course = ?, Age = ? WHERE Result = ?"),
                             {leg.mtEvent, leg.stroke, leg.round, leg.kind, leg.athlete, leg.meet, leg.score, distance,
                              leg.course, age, existing});
        } else {
            database.execute(QStringLiteral("INSERT INTO RESULT (MtEvent, Stroke, F_P, I_R, Athlete, Meet, Score,"
                                            " Distance, Course, Age) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {leg.mtEvent, leg.stroke, leg.round, leg.kind, leg.athlete, leg.meet, leg.score, distance,
                              leg.course, age});
        }
        // Placed after the row is written, so that the ranking sees the new leg, and before the
        // commit, so that row and ranks are stored together.
        results::rankRunOf(database, leg.kind, leg.athlete, leg.stroke, distance, leg.course, session.gUseLeadOff);
        // The group an overwritten leg left is placed again too.
        if (existing != 0 && (oldKind != leg.kind || oldStroke != leg.stroke || oldDistance != distance ||
                              oldCourse.compare(leg.course, Qt::CaseInsensitive) != 0))
            results::rankRunOf(database, oldKind, leg.athlete, oldStroke, oldDistance, oldCourse, session.gUseLeadOff);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        // Errors from the search, the age lookup, the writes and the ranking all end here. The
        // commit is the last database step, so none of them leaves a half-stored leg.
        prompt.msgBox(basErrors::toError(e).description(), mb::OKOnly, kAppTitle);
        return false;
    }
}

} // namespace kvr::meets
