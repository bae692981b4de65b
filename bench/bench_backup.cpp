// The backup of a family database of four swimmers with 100,000 results (bench/FamilyGenerator.h):
// the archive written at each deflate level (0 stores), its CPU time (median of 5) and its size
// against the database's, so the level the backup uses is chosen by measurement; then the backup
// itself as File > Backup runs it (BackupRVDatabase, with a progress handler that does what the
// backup window's does: the events let through a few times a second and at each end).

#include "FamilyGenerator.h"
#include "support/SessionDatabase.h"
#include "core/app/ProgressPacer.h"
#include "core/app/Session.h"
#include "core/services/BackupArchive.h"
#include "core/schema/UserTables.h"
#include "core/session/DatabaseSession.h"
#include "core/services/Workspace.h"
#include "platform/archive/ZipWriter.h"
#include "support/ScriptedPrompt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 5;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    benchfamily::useHome(home.path());
    const QString database = home.path() + QStringLiteral("/Family.mdb");
    {
        kvr::Session s;
        if (!kvrtest::openNewDatabase(s, database))
            qFatal("could not create the database");
        benchfamily::fill(s, 100000, 4, 100004);
        kvrtest::closeUserDatabase(s);
    }
    const qint64 bytes = QFileInfo(database).size();
    const double loadBefore = benchfamily::loadAverage();
    std::printf("Backup archive of a family database of %.1f MB (100,000 results, 4 swimmers), median of %d:\n",
                double(bytes) / 1e6, kRounds);
    std::printf("  %-6s %10s %10s %8s %12s\n", "level", "CPU ms", "MB", "ratio", "MB/s of CPU");
    const QString archive = home.path() + QStringLiteral("/Backup.zip");
    for (const int level : {0, 1, 2, 3, 4, 5, 6, 9}) {
        std::vector<double> ms;
        qint64 size = 0;
        for (int round = 0; round < kRounds; ++round) {
            QFile::remove(archive);
            kvr::archive::ZipWriter writer(archive);
            writer.setCompressionFactor(level);
            writer.addFile(database);
            const double start = benchfamily::cpuSeconds();
            if (!writer.write().ok()) qFatal("the archive was not written");
            ms.push_back((benchfamily::cpuSeconds() - start) * 1e3);
            size = QFileInfo(archive).size();
        }
        const double m = median(ms);
        std::printf("  %-6d %10.1f %10.2f %7.1f%% %12.1f%s\n", level, m, double(size) / 1e6, 100.0 * double(size) / double(bytes),
                    double(bytes) / 1e6 / (m / 1e3), level == kvr::backup::kBackupCompressionLevel ? "  <- the backup's" : "");
    }

    // The backup itself, with its questions answered yes and a handler as the backup window's.
    kvr::ScriptedPrompt prompt;
    kvr::setPrompt(&prompt);
    std::vector<double> ms;
    int handlerCalls = 0, shown = 0;
    for (int round = 0; round < kRounds; ++round) {
        kvr::Session& s = kvr::session();
        kvr::Workspace ws(s);
        if (!ws.openDatabase(database)) qFatal("could not open the database");
        const QString folder = home.path() + QStringLiteral("/Backups%1").arg(round);
        QDir().mkpath(folder);
        prompt.answer(kvr::MsgResult::Yes);
        kvr::backup::BackupHooks hooks;
        kvr::ProgressPacer pacer;
        hooks.progress = [&](kvr::archive::ProgressLevel, const QString&, int percent, int&) {
            ++handlerCalls;
            if (percent < 100 && !pacer.due()) return;
            ++shown;
            QCoreApplication::processEvents();
        };
        const double start = benchfamily::cpuSeconds();
        const kvr::backup::BackupOutcome outcome = kvr::backup::BackupRVDatabase(ws, folder, QStringLiteral("bench"), hooks);
        ms.push_back((benchfamily::cpuSeconds() - start) * 1e3);
        if (!outcome.done) qFatal("the backup was not done: %s", qPrintable(outcome.resultText));
    }
    std::printf("  BackupRVDatabase at level %d: %.1f ms CPU (median of %d); progress calls %d, shown %d; load %.2f -> %.2f\n",
                kvr::backup::kBackupCompressionLevel, median(ms), kRounds, handlerCalls / kRounds, shown / kRounds, loadBefore,
                benchfamily::loadAverage());
    kvr::setPrompt(nullptr);
    kvr::session() = kvr::Session{};
    return 0;
}
