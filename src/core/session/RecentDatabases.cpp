#include "core/session/RecentDatabases.h"

#include "core/app/AppPaths.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/schema/UserTables.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "platform/prompt/Prompt.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace kvr::sessions {

namespace {

// Sizes of the Settings fields.
constexpr int kFullNameSize = 80;
constexpr int kShortNameSize = 20;
constexpr int kStandardFileSize = 8;
constexpr int kRecentCount = 5;

const QString kNewestFirst = QStringLiteral("SELECT * FROM Settings ORDER BY Date DESC, rowid DESC");

// The system database: the session's shared handle, or the file opened shared for this use.
std::shared_ptr<db::Database> systemDb(const Session& s) {
    if (s.gSysDB && s.gSysDB->isOpen()) return s.gSysDB;
    return db::Database::open(AppPaths::programFile(QStringLiteral("KVR-Esys.mdb")), db::OpenMode::Shared);
}

bool fileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

} // namespace

bool ValidDBName(const QString& name, int maximum) {
    if (vb::Trim(name).isEmpty()) return false;
    static const QString refusedCharacters = QStringLiteral("\"'/\\:|");
    bool clean = true;
    for (const QChar c : name)
        if (refusedCharacters.contains(c)) clean = false;
    if (name.size() <= maximum && clean) return true;
    MsgBox(QStringLiteral("The database name can not be longer than ") + QString::number(maximum) +
               QStringLiteral(" characters") + QLatin1Char('\r') +
               QStringLiteral("and can not include quotes, apostrophes, slashes or colons."),
           mb::OKOnly, kAppTitle);
    return false;
}

QString CheckChosenDatabaseFile(const QString& chosen, bool& askAgain) {
    askAgain = false;
    if (chosen.isEmpty()) return {};
    // A name typed without an extension gets the database extension, as a save dialog adds it.
    QString path = chosen;
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.'))) path += QStringLiteral(".mdb");
    // A refused name is shown as typed and the chooser opens again for another.
    askAgain = true;
    if (!path.toUpper().endsWith(QStringLiteral("MDB"))) {
        MsgBox(QStringLiteral("Not a valid filename: ") + path, mb::OKOnly, kAppTitle);
        return {};
    }
    const QString title = QFileInfo(path).fileName();
    const qsizetype point = title.indexOf(QLatin1Char('.'));
    if (!ValidDBName(title.left(point), kMaxDbNameLength)) return {};
    askAgain = false;
    return path;
}

QString GetRVFileName(const Session& s) {
    for (;;) {
        FileDialogSpec spec;
        spec.title = QStringLiteral("Open Existing or Create New Database");
        spec.folder = s.gDataDir;
        spec.filters = QStringList{QStringLiteral("KVR-E Database files (*.mdb)")};
        // The chooser must accept the name of a file that does not exist yet.
        const QString chosen = prompt().openOrCreateFile(spec);
        if (chosen.isEmpty()) return {};
        bool askAgain = false;
        const QString path = CheckChosenDatabaseFile(chosen, askAgain);
        if (!askAgain) return path;
    }
}

bool CreateDatabaseFile(const QString& path) {
    const bool existed = QFileInfo::exists(path);
    auto removeHalfMade = [&] {
        if (!existed) QFile::remove(path);
    };

    // The new file is made and closed; it is opened afterwards like any other.
    int lastNumber = -1;
    for (;;) {
        try {
            const std::shared_ptr<db::Database> created = basSetup::CreateNewDatabase(path);
            if (created) {
                created->close();
                return true;
            }
            // The failing creator has said what went wrong.
            removeHalfMade();
            return false;
        } catch (const std::exception& e) {
            removeHalfMade();
            const Error error = basErrors::toError(e);
            const int answer =
                basErrors::HandleAtExit(QStringLiteral("frmMDI.OpenNewDatabase"), error, error.number() == lastNumber);
            lastNumber = error.number();
            if (answer == basErrors::Retry) continue;
            return false;
        }
    }
}

bool CheckRecentPathLength(const QString& path) {
    if (path.size() <= kFullNameSize) return true;
    MsgBox(QStringLiteral("The database path is longer than %1 characters, so it can not be added to the list "
                          "of recent databases.")
               .arg(kFullNameSize),
           mb::OKOnly, kAppTitle);
    return false;
}

void RecordRecentDatabase(db::Database& sys, const QString& path, const QString& shortName,
                          const std::optional<QString>& standardFile) {
    db::Transaction transaction(sys);
    db::RowSet rows = sys.openRowSet(kNewestFirst);
    // File names differ by letter case on this system, so the path is compared exactly.
    const bool found = rows.recordCount() > 0 && rows.findFirst([&](const db::RowSet& r) {
        return r.value(QStringLiteral("FullName")).toString() == path;
    });
    if (found) {
        rows.edit();
    } else {
        rows.addNew();
        rows.setValue(QStringLiteral("FullName"), path);
        rows.setValue(QStringLiteral("ShortName"), shortName.left(kShortNameSize));
    }
    // A name too long for the field would be a wrong name; none is remembered instead.
    if (standardFile)
        rows.setValue(QStringLiteral("StandardFile"),
                      standardFile->size() <= kStandardFileSize ? *standardFile : QString());
    // Dates are kept to the second: a database switched to within the same second as the
    // one before still has to be the newest row.
    QDateTime stamp = QDateTime::currentDateTime();
    const QDateTime newestOther =
        sys.scalar(QStringLiteral("SELECT MAX(Date) FROM Settings WHERE FullName <> ? COLLATE BINARY"), {path})
            .toDateTime();
    if (newestOther.isValid() && newestOther >= stamp.addMSecs(-stamp.time().msec()))
        stamp = newestOther.addSecs(1);
    rows.setValue(QStringLiteral("Date"), stamp);
    rows.update();

    db::RowSet all = sys.openRowSet(kNewestFirst);
    if (all.recordCount() > kRecentCount) {
        all.moveLast();
        while (all.recordCount() > kRecentCount) {
            all.deleteRow();
            all.moveLast();
        }
    }
    transaction.commit();
}

bool SaveLastDatabase(const Session& s, const QString& standard) {
    if (vb::Trim(s.gDBPath).isEmpty()) return false;
    if (!CheckRecentPathLength(s.gDBPath)) return false;
    return basErrors::guarded(
        QStringLiteral("basUtil.SaveLastDatabase"),
        [&] {
            const std::shared_ptr<db::Database> sys = systemDb(s);
            RecordRecentDatabase(*sys, s.gDBPath, s.gDBName, standard);
            return true;
        },
        [] { return false; });
}

RecentDatabaseList GetLastDatabase(const Session& s) {
    RecentDatabaseList list;
    // An empty or unreadable list names no database.
    auto clearing = [&] { list.files.clear(); };
    try {
        const std::shared_ptr<db::Database> sys = systemDb(s);
        db::RowSet rows = sys->openRowSet(kNewestFirst);
        if (rows.recordCount() == 0) {
            clearing();
            return list;
        }
        list.showSeparator = true;
        rows.moveFirst();
        while (!rows.eof()) {
            const QString full = rows.value(QStringLiteral("FullName")).toString();
            if (!fileExists(full)) {
                rows.deleteRow();
                rows.moveNext();
                continue;
            }
            if (list.files.size() < kRecentCount) list.files << full;
            rows.moveNext();
        }
    } catch (const std::exception&) {
        clearing();
    }
    return list;
}

bool CheckRecentFile(const QString& path) {
    if (fileExists(path)) return true;
    MsgBox(QStringLiteral("That file no longer exists."), mb::OKOnly, kAppTitle);
    return false;
}

bool RememberStandard(const Session& s, const QString& standard) {
    if (vb::Trim(s.gDBPath).isEmpty() || s.gDemoOpen) return false;
    try {
        const std::shared_ptr<db::Database> sys = systemDb(s);
        const QString name = standard.size() <= kStandardFileSize ? standard : QString();
        sys->execute(QStringLiteral("UPDATE Settings SET StandardFile = ? WHERE FullName = ? COLLATE BINARY"),
                     {name, s.gDBPath});
        return true;
    } catch (const std::exception&) {
        // The recent list is a convenience: the choice still holds for this session.
        return false;
    }
}

std::optional<QString> RememberedStandard(const Session& s, const QString& path) {
    try {
        const std::shared_ptr<db::Database> sys = systemDb(s);
        return sys
            ->scalar(QStringLiteral("SELECT StandardFile FROM Settings WHERE FullName = ? COLLATE BINARY "
                                    "ORDER BY Date DESC LIMIT 1"),
                     {path})
            .toString();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace kvr::sessions
