#include "core/services/Workspace.h"

#include "core/app/basErrors.h"
#include "core/athletes/Athletes.h"
#include "core/athletes/CurrentSwimmer.h"
#include "core/schema/RowLinks.h"
#include "core/session/DatabaseSession.h"
#include "core/session/RecentDatabases.h"
#include "core/services/Repair.h"
#include "core/session/Standards.h"
#include "core/standards/StandardsStore.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/db/Statement.h"

#include <utility>

namespace kvr {

namespace {
const QString kNoDatabaseOpen = QStringLiteral("No Database Open");
}

Workspace::Workspace(Session& session, basReport::ReportRunner reports, QObject* parent)
    : QObject(parent), m_session(session), m_reports(std::move(reports)) {
    // The error handler records and logs what is open and current here.
    m_handlerBefore = basErrors::setHandlerSession(&m_session);
    m_keysBefore = basErrors::setHandlerKeys(this);
    m_readAhead.setSingleShot(true);
    connect(&m_readAhead, &QTimer::timeout, this, &Workspace::readAhead);
}

Workspace::~Workspace() {
    // The database may outlive this workspace in its session: it tells no one any more.
    if (m_session.gDB && m_session.gDB->isOpen()) m_session.gDB->setCommitListener({});
    if (basErrors::registeredHandlerSession() == &m_session) basErrors::setHandlerSession(m_handlerBefore);
    if (basErrors::registeredHandlerKeys() == this) basErrors::setHandlerKeys(m_keysBefore);
}

bool Workspace::isOpen() const { return m_session.gDBOpen && m_session.gDB && m_session.gDB->isOpen(); }

db::Database& Workspace::database() const {
    if (!isOpen()) throw Error(3420, QStringLiteral("No database is open."));
    return *m_session.gDB;
}

Workspace::Before Workspace::before() const {
    return {isOpen(), isOpen() ? m_session.gDB->path() : QString(), m_swimmer.key, m_meet, m_standard.table};
}

void Workspace::signalChanges(const Before& was) {
    const Before now = before();
    if (was.open != now.open || was.path != now.path) emit databaseChanged();
    if (was.athlete != now.athlete) emit swimmerChanged(now.athlete);
    if (was.meet != now.meet) emit meetChanged(now.meet);
    if (was.standard != now.standard) signalStandard();
    showStateCaption();
}

void Workspace::signalStandard() {
    // The choice of the open database is kept with it at once, not only when the program ends.
    if (isOpen()) sessions::RememberStandard(m_session, m_standard.table);
    emit standardChanged(m_standard.table);
}

bool Workspace::openDatabase(const QString& path) {
    const Before was = before();
    const bool opened = openFile(path);
    if (opened) {
        // The swimmer and meet of the previous database are none of this one.
        takeSwimmer(athletes::NoSwimmer(m_session.gNoDate));
        m_meet = 0;
        // The same file opened again is a new database all the same.
        if (was.open && was.path == m_session.gDB->path()) emit databaseChanged();
    }
    signalChanges(was);
    return opened;
}

bool Workspace::openFile(const QString& path, bool again) {
    Session& s = m_session;
    const std::shared_ptr<db::Database> current = (s.gDB && s.gDB->isOpen()) ? s.gDB : nullptr;
    if (path.isEmpty()) {
        s.gDBOpen = current != nullptr;
        return false;
    }
    const sessions::DatabaseHooks hooks = databaseHooks();
    sessions::ProvedDatabase proved = sessions::ProveDatabase(path, current != nullptr, hooks, !again);
    if (!proved.database) {
        // A refusal keeps the current database; with none open the failed path stays named unless
        // the refusal cleared it.
        if (!current) {
            s.gDBOpen = false;
            s.gDBName.clear();
            s.gDBPath = proved.clearPath ? QString() : path;
        }
        return false;
    }

    // The new file is proved: the current database is let go through the one close path.
    const QString currentPath = current ? current->path() : QString();
    const QString standard = sessions::StandardFor(s, path, currentPath, m_standard.table);
    if (s.gDB) {
        setCaption(sessions::kProductCaption);
        releaseDatabase();
    }
    s.gDBPath = path;
    s.gDB = std::move(proved.database);
    s.gDBName = sessions::CurrentDbShortName(path);
    s.gDBOpen = true;
    s.gDataDir = sessions::GetFolderOfPath(path);

    const sessions::Completion completion = sessions::CompleteDatabase(*s.gDB, path, hooks);
    if (completion == sessions::Completion::Done) {
        takeStandard(sessions::OpenStandards(*s.gDB, standard));
        // From now on no row is written whose meet, event, swimmer or result is gone.
        schema::guardRowLinks(*s.gDB, [](const std::exception& e) {
            basErrors::LogError(QStringLiteral("basUtil.OpenLocalDB"), basErrors::toError(e));
        });
        // From now on every commit that changes rows tells the windows which tables it changed.
        s.gDB->setCommitListener([this](const QStringList& tables) { noteCommitted(tables); });
        return true;
    }
    // Not completed: it is closed too, so that no handle outlives the open flag.
    closeUserDatabase(s);
    s.gDBOpen = false;
    s.gDBName.clear();
    s.gDBPath = completion == sessions::Completion::FailedAndLeft ? QString() : path;
    return false;
}

namespace {
// How long the program waits for the user before it reads other swimmers' rows ahead, and how many
// swimmers it reads at most.
constexpr int kReadAheadWaitMs = 1200;
constexpr int kReadAheadSwimmers = 16;
// A wait in which the process spent more than this share of it on the CPU (painting, reading, the
// user's clicks) was no wait for the user.
constexpr double kIdleCpuShare = 0.25;
} // namespace

void Workspace::waitForTheUser() {
    m_waitStartCpu = std::clock();
    m_readAhead.start(kReadAheadWaitMs);
}

std::shared_ptr<const results::HeldResults> Workspace::heldRows(qint32 athlete) {
    const std::pair<qint64, qint64> stamp = database().changeStamp();
    const bool held = stamp == m_readAheadStamp && m_heldSwimmers.held().contains(athlete);
    std::shared_ptr<const results::HeldResults> rows = m_heldSwimmers.rows(database(), athlete);
    // Rows read now (the first, or after a change of the data): the others are read ahead anew.
    if (!held) {
        m_readAheadStamp = stamp;
        m_toReadAhead.clear();
        waitForTheUser();
    }
    return rows;
}

void Workspace::readAhead() {
    if (!isOpen()) return;
    db::Database& db = *m_session.gDB;
    // Work in a transaction (an import letting events through) is left alone: the read waits. So does
    // a wait the program spent working: it waits again.
    if (db.inTransaction()) return waitForTheUser();
    const bool waited = m_readAhead.interval() > 0;
    if (waited && double(std::clock() - m_waitStartCpu) / CLOCKS_PER_SEC > kIdleCpuShare * kReadAheadWaitMs / 1000.0)
        return waitForTheUser();
    try {
        if (m_toReadAhead.isEmpty()) {
            db::Statement swimmers(db, QStringLiteral("SELECT Athlete FROM ATHLETE ORDER BY Athlete LIMIT ?"));
            swimmers.bind(1, qint64(kReadAheadSwimmers));
            while (swimmers.next()) m_toReadAhead << qint32(swimmers.integer(0));
            swimmers.reset();
            if (m_toReadAhead.isEmpty()) return;
        }
        while (!m_toReadAhead.isEmpty()) {
            const results::HeldSwimmers::Ahead read = m_heldSwimmers.readAhead(db, m_toReadAhead.takeFirst());
            if (read == results::HeldSwimmers::Ahead::Held) continue;
            if (read != results::HeldSwimmers::Ahead::Read) m_toReadAhead.clear();
            break;
        }
    } catch (const Error&) {
        // Nothing is held from a failed read: the list reads the swimmer when chosen, and says why.
        m_toReadAhead.clear();
    }
    // One swimmer at a time: the user's events come between them.
    if (!m_toReadAhead.isEmpty()) m_readAhead.start(0);
}

void Workspace::releaseDatabase() {
    Session& s = m_session;
    // What the windows hold typed but not stored goes into the database it was typed in, or nowhere.
    if (isOpen()) emit databaseLeaving();
    m_meetLists.forget();
    m_readAhead.stop();
    m_toReadAhead.clear();
    m_readAheadStamp = {-1, -1};
    m_heldSwimmers.forget();
    // Changes of the database let go are no news of the next one.
    m_changedTables.clear();
    m_tableSerials.clear();
    if (s.gDB && s.gDB->isOpen()) s.gDB->setCommitListener({});
    s.gDBOpen = false;
    s.gDBName.clear();
    // The standard's cursor goes before the database it reads.
    takeStandard(standards::noCurrent());
    closeUserDatabase(s);
    s.gFavorite.clear();
    m_swimmer.key = 0;
    m_meet = 0;
    // The swimmer count belongs to the closed database; the swimmer choice counts again.
    m_swimmerCount = 0;
}

sessions::MeetList Workspace::meetList(bool allCourses, bool withAllMeets, int courseIndex) {
    if (!isOpen()) return sessions::LoadMeetArray(m_session, allCourses, withAllMeets, courseIndex);
    return m_meetLists.list(*m_session.gDB, m_session.gNoDate, allCourses, withAllMeets, courseIndex);
}

void Workspace::closeDatabase() {
    const Before was = before();
    if (m_session.gDB) {
        setCaption(sessions::kProductCaption);
        releaseDatabase();
    }
    takeSwimmer(athletes::NoSwimmer(m_session.gNoDate));
    m_meet = 0;
    signalChanges(was);
}

void Workspace::nameClosedDatabase(const QString& path) {
    if (!isOpen()) m_session.gDBPath = path;
}

void Workspace::releaseForFileWork() {
    const Session& s = m_session;
    m_fileWork = {s.gDBPath, m_standard.table, m_swimmer.key, m_meet, m_swimmerCount};
    if (s.gDB) {
        setCaption(sessions::kProductCaption);
        releaseDatabase();
    }
}

bool Workspace::retakeAfterFileWork() {
    if (!openFile(m_fileWork.path, true)) return false;
    Session& s = m_session;
    takeStandard(sessions::OpenStandards(*s.gDB, m_fileWork.standard));
    m_swimmer.key = m_fileWork.athlete;
    m_meet = m_fileWork.meet;
    m_swimmerCount = m_fileWork.athleteCount;
    return true;
}

bool Workspace::createDatabase(const QString& path) {
    const Before was = before();
    const bool created = sessions::CreateDatabaseFile(path);
    signalChanges(was);
    return created;
}

bool Workspace::repairCompact(const services::RepairHooks& hooks) {
    const Before was = before();
    services::RepairHooks withCaption = hooks;
    withCaption.database = databaseHooks();
    if (!withCaption.status) withCaption.status = this;
    const bool done = services::RepairDB(m_session, withCaption);
    // The database was closed and opened again: the windows read it anew, and those that follow the
    // swimmer (the main window's menus, set for no database while the file was closed) take the
    // same swimmer again.
    if (was.open && isOpen()) {
        emit databaseChanged();
        if (was.athlete != 0 && was.athlete == m_swimmer.key) emit swimmerChanged(was.athlete);
    }
    signalChanges(was);
    return done;
}

bool Workspace::setCurrentSwimmer(qint32 athlete) {
    if (!isOpen()) return false;
    const Before was = before();
    const std::optional<basUtil::SwimmerValues> values =
        athletes::SwimmerValuesByKey(database(), athlete, m_session.gNoDate);
    if (!values) return false;
    takeSwimmer(*values);
    // Taking the same swimmer again still refreshes what shows the swimmer's values.
    if (was.athlete == athlete) emit swimmerChanged(athlete);
    signalChanges(was);
    return true;
}

void Workspace::clearCurrentSwimmer() {
    const Before was = before();
    takeSwimmer(athletes::NoSwimmer(m_session.gNoDate));
    signalChanges(was);
}

void Workspace::setSwimmerCount(int count) { m_swimmerCount = count; }

void Workspace::takeSwimmer(const basUtil::SwimmerValues& values) { m_swimmer = values; }

void Workspace::setCurrentMeet(qint32 meet) {
    if (m_meet == meet) return;
    m_meet = meet;
    emit meetChanged(meet);
}

void Workspace::setCurrentStandard(const QString& name) {
    const QString was = m_standard.table;
    takeStandard(isOpen() ? sessions::OpenStandards(database(), name) : standards::noCurrent());
    if (m_standard.table != was) signalStandard();
}

void Workspace::takeStandard(standards::CurrentStandard standard) {
    m_standard.rows.reset();
    m_standard = std::move(standard);
}

standards::Outcome Workspace::changeStandards(const std::function<standards::Outcome(db::Database&)>& change) {
    const QString was = m_standard.table;
    // A table is dropped or renamed only with no cursor left on it.
    m_standard.rows.reset();
    standards::Outcome outcome;
    try {
        outcome = change(database());
    } catch (...) {
        setCurrentStandard(was);
        throw;
    }
    setCurrentStandard(outcome.current.value_or(was));
    if (outcome.ok) emit standardsChanged();
    return outcome;
}

void Workspace::noteCommitted(const QStringList& tables) {
    ++m_commitSerial;
    for (const QString& table : tables) {
        const QString name = table.toUpper();
        m_changedTables.insert(name);
        m_tableSerials.insert(name, m_commitSerial);
    }
    if (m_noticePosted) return;
    m_noticePosted = true;
    QMetaObject::invokeMethod(this, &Workspace::sendChangeNotice, Qt::QueuedConnection);
}

void Workspace::sendChangeNotice() {
    m_noticePosted = false;
    const QSet<QString> tables = std::exchange(m_changedTables, {});
    if (tables.isEmpty() || !isOpen()) return;
    db::Database& db = database();
    // What is current follows the rows: a swimmer, meet or standard that is gone is current no more,
    // and the current swimmer's values (name, birth date) are read again.
    // The swimmers are counted again: the menus of a family follow the count.
    if (tables.contains(QStringLiteral("ATHLETE"))) m_swimmerCount = athletes::AthleteCount(db);
    if (tables.contains(QStringLiteral("ATHLETE")) && m_swimmer.key != 0) {
        const auto values = athletes::SwimmerValuesByKey(db, m_swimmer.key, m_session.gNoDate);
        if (!values) {
            clearCurrentSwimmer();
        } else if (values->name != m_swimmer.name || values->birth != m_swimmer.birth || values->sex != m_swimmer.sex) {
            takeSwimmer(*values);
            emit swimmerChanged(m_swimmer.key);
            showStateCaption();
        }
    }
    if (tables.contains(QStringLiteral("MEET")) && m_meet != 0 &&
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM MEET WHERE Meet = ?"), {m_meet}).toInt() == 0)
        setCurrentMeet(0);
    bool standards = tables.contains(QStringLiteral("STDNAME"));
    if (!standards) {
        const QList<standards::StandardDefinition> catalogue = standards::catalogue(db);
        for (const standards::StandardDefinition& standard : catalogue)
            standards = standards || tables.contains(standard.name.toUpper());
    }
    if (standards && !m_standard.table.isEmpty() && !db.tableExists(m_standard.table)) setCurrentStandard(QString());
    emit tablesChanged(tables);
    if (tables.contains(QStringLiteral("ATHLETE"))) emit swimmersChanged();
    if (tables.contains(QStringLiteral("MEET")) || tables.contains(QStringLiteral("CODE"))) emit meetsChanged();
    if (standards) emit standardsChanged();
    if (tables.contains(QStringLiteral("TBLEVENTS")) || tables.contains(QStringLiteral("TBLHEALTH")))
        emit eventsChanged();
}

void Workspace::setCaption(const QString& text) {
    if (text == m_caption) return;
    m_caption = text;
    emit captionChanged(text);
}

void Workspace::showStatus(const QString& text) { emit statusChanged(text); }

void Workspace::showStateCaption() {
    if (!isOpen()) {
        // A failed open leaves its own text naming the file; anything else says nothing is open.
        if (!m_caption.startsWith(sessions::kProductCaption + QStringLiteral(" - Database:")))
            setCaption(kNoDatabaseOpen);
        return;
    }
    if (m_swimmer.key != 0 && !m_swimmer.name.isEmpty())
        setCaption(QStringLiteral("KVR-E for ") + m_swimmer.name);
    else if (m_caption.startsWith(QStringLiteral("KVR-E for ")))
        setCaption(sessions::kProductCaption); // no swimmer is current: the caption names none
}

} // namespace kvr
