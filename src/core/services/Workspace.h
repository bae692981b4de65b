#pragma once

#include "core/app/CurrentKeys.h"
#include "core/app/Session.h"
#include "core/app/SwimmerValues.h"
#include "core/app/StatusTarget.h"
#include "core/reports/engine/ReportRun.h"
#include "core/results/HeldSwimmers.h"
#include "core/session/CaptionTarget.h"
#include "core/session/DatabaseSession.h"
#include "core/session/SqlClauses.h"
#include "core/standards/StandardsStore.h"

#include <QObject>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QSet>
#include <QString>

#include <ctime>
#include <functional>

namespace kvr::db {
class Database;
}
namespace kvr::services {
struct RepairHooks;
}

namespace kvr {

// Owns what is open and who is current: the user database, the current swimmer, the current
// meet and the current time standard. Windows read them here and follow the signals; only this object changes them.
class Workspace : public QObject, public CaptionTarget, public StatusTarget, public CurrentKeys,
                  public sessions::DatabaseOwner {
    Q_OBJECT
public:
    // reports: what carries the reports of the windows on this workspace to the report engine (none:
    // each report fails with "Error in Print Engine").
    explicit Workspace(Session& session, basReport::ReportRunner reports = {}, QObject* parent = nullptr);
    ~Workspace() override;

    Session& session() const { return m_session; }
    // The report runner the windows hand to the reports they run.
    const basReport::ReportRunner& reportRunner() const { return m_reports; }

    // The repair offered when an open finds a damaged file (none: a repair is unavailable).
    void setRepair(sessions::RepairHook repair) { m_repair = std::move(repair); }
    // What opening and closing through this workspace report to: its caption and its repair.
    sessions::DatabaseHooks databaseHooks() { return {this, m_repair, this}; }

    // The open user database; isOpen() tells whether there is one (database() throws when not).
    bool isOpen() const;
    db::Database& database() const;

    // Opens the database at path as the one user database (closing the current one only once the
    // new file has been proved). A failed or refused open keeps the current one and says why.
    bool openDatabase(const QString& path);
    // Closes the user database; the swimmer and meet become none. Its path stays named (the
    // database menus and a reopen after work on the file follow it).
    void closeDatabase();
    // With no database open, names the file the database menus and a following reopen work on
    // (empty: none). Nothing happens while a database is open.
    void nameClosedDatabase(const QString& path);
    // Creates a new user database file at path (not opened). A failure says why; the open
    // database, its swimmer and the caption stay as they were.
    bool createDatabase(const QString& path);
    // Repairs and compacts the open database (closed meanwhile and opened again), then tells the
    // windows what is open now. Its status texts go to hooks.status, else to this workspace.
    bool repairCompact(const services::RepairHooks& hooks);

    // The current swimmer (0 for none) and meet (0 for none).
    qint32 currentSwimmer() const override { return m_swimmer.key; }
    qint32 currentMeet() const override { return m_meet; }
    QString currentDatabaseName() const override { return m_session.gDBName; }
    // The current swimmer's values (key 0 and no names for none), and the number of swimmers of the
    // open database as the swimmer choice last counted them.
    basUtil::SwimmerValues swimmer() const { return m_swimmer; }
    int swimmerCount() const { return m_swimmerCount; }
    // Makes the swimmer with that key current; false (nothing changed) when there is no such row.
    bool setCurrentSwimmer(qint32 athlete);
    void clearCurrentSwimmer();
    // The number of swimmers of the open database, as the swimmer choice last read them.
    void setSwimmerCount(int count);
    void setCurrentMeet(qint32 meet);
    // The current time standard (its stored table name; empty for none). Setting it matches the
    // name without letter case; a name that names no standard leaves none current.
    QString currentStandard() const { return m_standard.table; }
    void setCurrentStandard(const QString& name);
    // The current standard as loaded for judging times (its cursor, designators, year and
    // description); the windows pass it to what they run.
    const standards::CurrentStandard& standard() const { return m_standard; }
    // Runs a change of the time standards (the current standard's rows let go meanwhile), makes
    // current what it returns (the current one again when it names none) and, when it went
    // through, says that the standards changed.
    standards::Outcome changeStandards(const std::function<standards::Outcome(db::Database&)>& change);

    // The swimmer's listed rows, shared by the windows that list a swimmer's results: those read
    // before while the data is unchanged, else read now (let go with the database). Once the program
    // has waited a moment for the user, the other swimmers' rows are read ahead, one at a time and
    // within the held rows' bound, so that choosing another swimmer reads nothing; a change of the
    // data or the database stops that. Engine errors are thrown.
    std::shared_ptr<const results::HeldResults> heldRows(qint32 athlete);

    // The meet combo's list of the open database (sessions::LoadMeetArray's), shared by the windows:
    // the meets are read once and again only after the data changed. With none open, as LoadMeetArray.
    sessions::MeetList meetList(bool allCourses, bool withAllMeets, int courseIndex);

    // The tables whose rows changed since the last notice; the notice itself (tablesChanged and the
    // signals of the kinds of rows) follows from the event loop once the writing work is done.
    // The number of commits that changed rows of the open database so far, and that number at the last
    // commit that changed the table (upper case; 0: none since the open): a window that read its rows
    // after commit n shows what the notices up to n tell.
    quint64 commitSerial() const { return m_commitSerial; }
    quint64 tableSerial(const QString& table) const { return m_tableSerials.value(table, 0); }

    // The main window's caption (captionChanged). Core operations set their texts; after each change
    // of state it becomes the state's own: "KVR-E for " and the swimmer's name, or "No Database Open".
    void setCaption(const QString& text) override;
    void showStateCaption();

    // A status text of a core operation, passed on as statusChanged for the windows that show it.
    void showStatus(const QString& text) override;

    // Work on the closed file of the open database (nothing is signalled meanwhile).
    void releaseForFileWork() override;
    bool retakeAfterFileWork() override;

signals:
    // The open database is about to be closed or replaced (it is still open): the last moment to store
    // an edit in it.
    void databaseLeaving();
    // A database was opened, closed or replaced by another.
    void databaseChanged();
    // The current swimmer changed (0: none).
    void swimmerChanged(qint32 athlete);
    // The current meet changed (0: none).
    void meetChanged(qint32 meet);
    // The current time standard changed (empty: none).
    void standardChanged(const QString& name);
    // Rows of the open database were added, changed or deleted: the tables whose rows a commit changed
    // (names in upper case), told by the database itself once the work that wrote them is done. The
    // kinds below come with it, after it: swimmers (ATHLETE), meets and meet types (MEET, CODE), the
    // standards (STDNAME or a standard's table) and calendar events (tblEvents, tblHealth).
    void tablesChanged(const QSet<QString>& tables);
    void swimmersChanged();
    void meetsChanged();
    void standardsChanged();
    void eventsChanged();
    // The main window's caption changed.
    void captionChanged(const QString& text);
    // A core operation reports what it is doing.
    void statusChanged(const QString& text);

private:
    // Opens path as the user database (the steps of openDatabase without its signals); again: the
    // same file taken back after work on it, whose open says nothing it said before.
    bool openFile(const QString& path, bool again = false);
    // Lets the open database go with what is tied to it (favourite, standard, swimmer, meet,
    // swimmer count); its path stays.
    void releaseDatabase();

    // What was open and current before an operation, to signal what it changed.
    struct Before {
        bool open;
        QString path;
        qint32 athlete;
        qint32 meet;
        QString standard;
    };
    Before before() const;
    void signalChanges(const Before& was);
    void takeSwimmer(const basUtil::SwimmerValues& values);
    // Notes the tables a commit of the open database changed; the notice goes out from the event loop.
    void noteCommitted(const QStringList& tables);
    void sendChangeNotice();
    // Keeps the current standard with the open database and signals it.
    void signalStandard();
    // Makes standard the current one (the cursor on the old table goes first), without signalling.
    void takeStandard(standards::CurrentStandard standard);

    Session& m_session;
    // The current swimmer (key 0: none), the current meet (0: none) and the swimmer count of the
    // open database.
    basUtil::SwimmerValues m_swimmer;
    qint32 m_meet = 0;
    // The meets of the open database as the meet combos last read them.
    sessions::MeetLists m_meetLists;
    results::HeldSwimmers m_heldSwimmers;
    // Reads the next swimmer's rows ahead; the swimmers still to read.
    void readAhead();
    // Starts the wait for the user before the rows are read ahead.
    void waitForTheUser();
    QTimer m_readAhead;
    // The process's CPU time when the wait for the user began: a wait the program spent working
    // starts over, so the rows are read only once the program has waited idle.
    std::clock_t m_waitStartCpu = 0;
    QList<qint32> m_toReadAhead;
    std::pair<qint64, qint64> m_readAheadStamp{-1, -1}; // the data the swimmers are read ahead of
    int m_swimmerCount = 0;
    Session* m_handlerBefore = nullptr;
    const CurrentKeys* m_keysBefore = nullptr;
    QString m_caption;
    sessions::RepairHook m_repair;
    basReport::ReportRunner m_reports;
    standards::CurrentStandard m_standard;
    // The tables changed since the last notice (upper case), and whether a notice is on its way.
    QSet<QString> m_changedTables;
    bool m_noticePosted = false;
    quint64 m_commitSerial = 0;
    QHash<QString, quint64> m_tableSerials;
    // What releaseForFileWork kept to give back.
    struct FileWork {
        QString path, standard;
        qint32 athlete = 0;
        qint32 meet = 0;
        int athleteCount = 0;
    } m_fileWork;
};

} // namespace kvr
