#include "core/converter/Conversion.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/CurrentKeys.h"
#include "core/app/basErrors.h"
#include "core/converter/Compaction.h"
#include "core/converter/ConvertDatabase.h"
#include "core/converter/ConverterFolders.h"
#include "core/converter/CopyTables.h"
#include "core/converter/PostProcess.h"
#include "platform/db/Database.h"
#include "core/converter/FamilyList.h"
#include "platform/mdb/JetFile.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kvr::converter {

namespace {

const QString kSource = QStringLiteral("frmConvt.ImportFromKVR");

const QString kIncomplete = QStringLiteral("The conversion did not complete because of the error reported.") +
                            QLatin1Char('\r') +
                            QStringLiteral("The new database was discarded and no existing database was changed.");

// While a conversion runs, its errors are recorded in its session and the error log names the new
// database it writes (the converter opens no database of its own); the swimmer and meet logged
// stay those of the keys before.
class ConversionErrors : public CurrentKeys {
public:
    ConversionErrors(Session& session, QString database)
        : m_database(std::move(database)), m_sessionBefore(basErrors::setHandlerSession(&session)),
          m_keysBefore(basErrors::setHandlerKeys(this)) {}
    ~ConversionErrors() override {
        basErrors::setHandlerKeys(m_keysBefore);
        basErrors::setHandlerSession(m_sessionBefore);
    }
    ConversionErrors(const ConversionErrors&) = delete;
    ConversionErrors& operator=(const ConversionErrors&) = delete;

    qint32 currentSwimmer() const override { return m_keysBefore ? m_keysBefore->currentSwimmer() : 0; }
    qint32 currentMeet() const override { return m_keysBefore ? m_keysBefore->currentMeet() : 0; }
    QString currentDatabaseName() const override { return m_database; }

private:
    QString m_database;
    Session* m_sessionBefore;
    const CurrentKeys* m_keysBefore;
};

// A file of the first-edition folder (which ends in a slash), named once in messages.
QString oldFilePath(const QString& folder, const QString& name) {
    return QDir::cleanPath(AppPaths::findNoCase(folder, name));
}

// The family list of DRELLAN.MDB in folder, read with the first-edition reader.
bool readFamilyFile(const QString& folder, QList<QVariantMap>* rows, QString* error) {
    QStringList fields;
    return ReadFamilyTable(oldFilePath(folder, kFamilyDatabase), &fields, rows, error);
}

bool copyOldFile(int n, const QString& folder, db::Database& workCopy, QString* error,
                 const std::function<void(int)>& progress) {
    const QString path = oldFilePath(folder, QStringLiteral("KVR%1.MDB").arg(n));
    return mdb::CopyJetToDatabase(path, workCopy, error, progress);
}

// Runs the copy of one old database, each operation under the driver's error exit: a retry runs
// the operation again, going on takes the next one, leaving ends this database's copy. The first
// database converted copies its meets, later ones merge theirs. False when an operation failed,
// whatever the answer: the copy is then not whole.
bool CopyOldDatabase(CopyState& state, bool first, ConvertProgress& progress) {
    ShowConvertStatus(&progress, QString(), QString());
    progress.copyStarted();
    progress.percent(0);
    const std::function<void(CopyState&)> steps[] = {
        &CopyAthlete,
        first ? std::function<void(CopyState&)>(&CopyMeetsAndResults)
                     : std::function<void(CopyState&)>(&MergeMeetsAndResults),
        &CopySplits,
        &CopyComments,
        &CopyHealth,
        &CopyCalendarEvents,
    };
    basErrors::ErrorExit exit(kSource);
    bool whole = true;
    try {
        int done = 0;
        for (const auto& step : steps) {
            if (!exit.step([&] { step(state); })) whole = false;
            progress.percent(++done * 100 / int(std::size(steps)));
        }
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
        whole = false;
    }
    progress.copyFinished();
    if (whole) ShowConvertStatus(&progress, QStringLiteral("Conversion was successful."), QString());
    return whole;
}

// Work copy of old database n: a name of its own in the work folder, never the old file's.
QString workCopyPath(const QString& workFolder, int n) {
    return QDir(workFolder).filePath(QStringLiteral("KVR%1-work.db").arg(n));
}

// One old database: read into its work copy, prepared and copied. False when it could not be
// read or attached (the conversion has failed); a Leave from the error exit is thrown on. *whole
// becomes false when a step of its preparation or copy failed and was passed over.
bool convertOldDatabase(const ConvertJob& job, db::Database& target, int n, const QVariantMap& familyRow, bool first,
                        ConvertProgress& progress, basErrors::ErrorExit& exit, bool* whole) {
    const QString sourceFolder = job.fromRestoredBackup ? job.workFolder : job.firstEditionFolder;
    const QString path = workCopyPath(job.workFolder, n);
    if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink()) QFile::remove(path);
    std::shared_ptr<db::Database> old;
    QString error;
    try {
        old = db::Database::create(path);
        // A scratch file: a crash means a new run, which starts from the old files again.
        old->execute(QStringLiteral("PRAGMA synchronous = OFF"));
        const bool read = job.openOldDatabase
                              ? job.openOldDatabase(n, sourceFolder, *old, &error)
                              : copyOldFile(n, sourceFolder, *old, &error, [&](int p) { progress.percent(p); });
        if (!read) {
            old->close();
            QFile::remove(path);
            MsgBox(error.isEmpty() ? QStringLiteral("The database KVR%1.MDB could not be read.").arg(n) : error,
                   mb::OKOnly, kConverterTitle);
            return false;
        }
    } catch (const Error& e) {
        if (old) old->close();
        QFile::remove(path);
        MsgBox(e.description(), mb::OKOnly, kConverterTitle);
        return false;
    }
    if (!AddConversionField(*old, QStringLiteral("tblResults"), 4, QStringLiteral("NEWRESULTID"), 0)) *whole = false;
    if (!AddConversionField(*old, QStringLiteral("tblComments"), 4, QStringLiteral("OLDRESULTID"), 0)) *whole = false;

    bool attached = false;
    exit.step([&] {
        target.execute(QStringLiteral("ATTACH DATABASE ? AS ") + kOldAlias, {path});
        attached = true;
    });
    if (!attached) {
        old->close();
        return false;
    }
    CopyState state{target, *old, n, familyRow, &progress};
    const auto finish = [&] {
        try {
            target.execute(QStringLiteral("DETACH DATABASE ") + kOldAlias);
        } catch (const Error&) {
        }
        old->close();
        QFile::remove(path);
    };
    try {
        if (!exit.step([&] { PrepareOldResults(state); })) *whole = false;
        if (!exit.step([&] { OffsetOldComments(state); })) *whole = false;
        if (!CopyOldDatabase(state, first, progress)) *whole = false;
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return true;
}

} // namespace

bool ConvertFromKVR_I(Session& session, const ConvertJob& job, ConvertProgress& progress, QString* newDatabasePath) {
    QString newPath;
    std::shared_ptr<db::Database> target;
    // A conversion that does not complete leaves no new database behind.
    struct RemovedUnlessComplete {
        std::shared_ptr<db::Database>& target;
        const QString& workFolder;
        bool complete = false;
        ~RemovedUnlessComplete() {
            if (complete) return;
            if (target) target->close();
            RemoveConversionLeftovers(workFolder);
        }
    } leftovers{target, job.workFolder};
    const ConversionErrors errors(session, NewKVRFilePath(job.workFolder));
    target = OpenNewKVRFile(job.workFolder, &newPath);
    if (!target) return false;

    QList<QVariantMap> family;
    QString error;
    const QString sourceFolder = job.fromRestoredBackup ? job.workFolder : job.firstEditionFolder;
    const bool haveFamily =
        job.readFamilyList ? job.readFamilyList(&family, &error) : readFamilyFile(sourceFolder, &family, &error);
    if (!haveFamily) {
        target->close();
        MsgBox(error, mb::OKOnly, kConverterTitle);
        return false;
    }

    // A step that failed leaves the new database short of what it should hold, whatever the answer
    // to the error box: the steps still run as answered, but the result is never handed on.
    bool whole = true;
    const auto incomplete = [&] {
        target.reset();
        RemoveConversionLeftovers(job.workFolder);
        ShowConvertStatus(&progress, QStringLiteral("Conversion did not complete"), QString());
        MsgBox(kIncomplete, mb::OKOnly, kConverterTitle);
        return false;
    };
    basErrors::ErrorExit exit(kSource);
    try {
        // Old database n goes with the n-th row of the family list; every listed swimmer's database is
        // converted. One that cannot be read is named, and the run ends.
        bool first = true;
        for (const int n : job.databases) {
            const QVariantMap familyRow = n >= 1 && n <= family.size() ? family[n - 1] : QVariantMap();
            if (!convertOldDatabase(job, *target, n, familyRow, first, progress, exit, &whole)) {
                target->close();
                return incomplete();
            }
            first = false;
        }

        db::Database& d = *target;
        const std::function<void()> steps[] = {
            [&] { SetResultCourses(d); },
            [&] { ConvertDistanceCodes(d); },
            [&] { ConvertResultCodes(d); },
            [&] { MapResultMeets(d); },
            [&] { ConvertSplits(d); },
            [&] { LinkCommentsToResults(d); },
            [&] { BuildMeetEvents(d); },
            [&] { LinkHealthToEvents(d); },
            [&] { RankConvertedResults(d, &progress); },
            [&] { DropConversionFields(d); },
            [&] {
                if (!AddConvertedIndexes(d, &progress)) whole = false;
            },
            [&] { SetResultAges(d); },
        };
        for (const auto& step : steps)
            if (!exit.step(step)) whole = false;
    } catch (const basErrors::ErrorExit::LeaveProcedure&) {
        target->close();
        return incomplete();
    }
    if (!whole) {
        target->close();
        return incomplete();
    }

    ShowConvertStatus(&progress, QStringLiteral("Optimizing Database"), QString());
    target->close();
    target.reset();
    const QString scratchFolder = job.programFolder.isEmpty() ? AppPaths::programFolder() : job.programFolder;
    if (!RepairCompactNewDatabase(newPath, scratchFolder, job.freeDiskSpace)) return incomplete();
    ShowConvertStatus(&progress, QStringLiteral("Conversion Complete"), QString());
    if (newDatabasePath) *newDatabasePath = newPath;
    leftovers.complete = true;
    return true;
}

} // namespace kvr::converter
