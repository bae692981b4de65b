/*
 * Holds the current database, swimmer and meet for the windows and announces changes by signals.
 * The state itself lives in the Session, which must outlive this object because only a reference
 * is kept. Opening and closing reset swimmer and meet before databaseChanged goes out, so its
 * listeners never see a selection from the previous database.
 */
#include "core/session/Workspace.h"

#include "core/app/basErrors.h"
#include "core/session/CurrentSwimmer.h"
#include "core/session/DatabaseSession.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"

namespace kvr {

Workspace::Workspace(Session& session, QObject* parent) : QObject(parent), m_session(session) {}

bool Workspace::isOpen() const { return m_session.gDBOpen && m_session.gDB; }

db::Database& Workspace::database() const {
    if (!isOpen()) throw Error(3420, QStringLiteral("No database is open."));
    return *m_session.gDB;
}

bool Workspace::openDatabase(const QString& path) {
    m_session.gDBPath = path;
    const bool opened = basUtil::OpenLocalDB();
    if (!opened) return false;
    clearCurrentSwimmer();
    setCurrentMeet(0);
    emit databaseChanged();
    return true;
}

void Workspace::closeDatabase() {
    // Read before closing, so that closing with nothing open sends no databaseChanged.
    const bool had = isOpen();
    basUtil::CloseCurrentDB();
    clearCurrentSwimmer();
    setCurrentMeet(0);
    if (had) emit databaseChanged();
}

bool Workspace::setCurrentSwimmer(qint32 athlete) {
    if (!isOpen()) return false;
    db::RowSet rows = database().openRowSet(
        QStringLiteral("SELECT Athlete, Pref, Sex, Birth, Last, First, Initial FROM ATHLETE WHERE Athlete = ?"), {athlete});
    // An unknown key leaves the current swimmer as it was and sends no signal.
    if (rows.eof()) return false;
    const QString name = basUtil::AthleteDisplayName(rows.value(QStringLiteral("Pref")), rows.value(QStringLiteral("First")),
                                                     rows.value(QStringLiteral("Initial")), rows.value(QStringLiteral("Last")));
    if (!basUtil::TakeSwimmerByKey(athlete, name)) return false;
    emit swimmerChanged(athlete);
    return true;
}

void Workspace::clearCurrentSwimmer() {
    // Noted before ClearSwimmer, so swimmerChanged(0) goes out only if a swimmer was selected.
    const bool had = m_session.gAthlete != 0;
    basUtil::ClearSwimmer();
    if (had) emit swimmerChanged(0);
}

void Workspace::setCurrentMeet(qint32 meet) {
    // Setting the same meet again is silent, which spares listeners a needless reload.
    if (m_session.gMeet == meet) return;
    m_session.gMeet = meet;
    emit meetChanged(meet);
}

void Workspace::notifySwimmersChanged() { emit swimmersChanged(); }
void Workspace::notifyMeetsChanged() { emit meetsChanged(); }

} // namespace kvr
