#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace kvr {
struct Session;
class Prompt;
namespace db {
class Database;
}
} // namespace kvr

// A swimmer's own leg of a relay: the relay events to choose from, the checks of the relay-leg
// window and the leg's RESULT row of kind "L" (lead-off) or "N" (another leg).
namespace kvr::meets {

// One relay event of the list: its key, the whole relay's distance and the list text
// ("Female 11-12 200 Free Relay").
struct RelayChoice {
    qint32 MtEvent = 0;
    int Distance = 0;
    QString text;
};
// The meet's relay events of the sex and the mixed ones, by event number and letter.
QList<RelayChoice> LoadRelayCombo(db::Database& database, qint32 meet, const QString& sex);

// The stroke of a relay's legs from its list text: the last of "Free", "Back", "Breast", "Fly"
// found (1 to 4); 0 for a medley relay, whose leg stroke the user chooses.
int relayStroke(const QString& relayText);

// A leg's share of the relay's distance (a quarter, halves to even).
int legDistance(int relayDistance);

// Whether a typed time holds only digits, ":" and "."; the box refuses anything else with
// "Invalid characters in time.".
bool timeCharactersOk(const QString& text);
QString invalidTimeCharacters();

// The OK checks before the time: the first missing choice's message, empty when all are made.
QString relayChoiceMessage(const QString& kind, const QString& round, int stroke);

// The leg to store.
struct RelayLeg {
    qint32 athlete = 0;
    qint32 meet = 0;
    qint32 mtEvent = 0;
    int relayDistance = 0;
    QString kind;  // "L" or "N"
    QString round; // "F" or "P"
    int stroke = 0;
    qint32 score = 0;
    QString course; // the meet's course letter
};

// The overwrite question.
QString overwriteLegQuestion();

// Stores the leg: a new row, or after Yes to the overwrite question the swimmer's leg (kind "L" or
// "N", never a relay or an individual swim) of that event and round; No stores nothing and still
// answers true (the window closes). The leg's run is placed again, and the run an overwritten leg
// left. One transaction; false after an error (reported, nothing written).
bool SaveRelayLeg(db::Database& database, const Session& session, Prompt& prompt, const RelayLeg& leg);

} // namespace kvr::meets
