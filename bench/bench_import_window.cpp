// The check pass of a 14,000-record results file (bench/SdifGenerator.h) as the shown import window
// runs it (counts, status, progress and events let through), side by side with the same check
// without a window. Target: the window's check within 1.5 times the bare check plus 50 ms.
// Each is run five times in turns; the medians and the ratio are printed.

#include "SdifGenerator.h"
#include "core/app/Session.h"
#include "core/interchange/import/FileInfo.h"
#include "core/interchange/import/ImportLines.h"
#include "core/interchange/import/SdifCheck.h"
#include "core/services/Workspace.h"
#include "ui/interchange/frmImpPX.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times one check and returns milliseconds. Each call starts from a new ImportState, so no run
// inherits counts or results from an earlier one; the window belongs to the caller and is reused
// over the rounds.
double checkOnce(const QStringList& lines, kvr::import::ImportWindow& window) {
    kvr::import::CurrentSwimmer swimmer;
    swimmer.Athlete = 1;
    swimmer.First = QStringLiteral("JOHN");
    swimmer.Last = QStringLiteral("SMITH");
    swimmer.Sex = QStringLiteral("M");
    kvr::import::ImportState s;
    QElapsedTimer t;
    // The clock starts after the swimmer and state are built, and the lines were read beforehand,
    // so only the three import steps below are measured.
    t.start();
    kvr::import::BeginImportFile(s, swimmer, false, {}, QStringLiteral("champs.sd3"));
    // The || stops at a refused header, so SDIFCheck runs only on an accepted one. A refusal
    // aborts, as a check cut short would give a misleadingly low time.
    if (!kvr::import::AcceptSdifHeader(s, lines, false, false) || !kvr::import::SDIFCheck(s, lines, false, window))
        qFatal("the file was refused");
    return t.nsecsElapsed() / 1e6;
}

// Takes a copy, so sorting leaves the caller's round order alone. The vector must not be empty;
// five values give index 2, the third smallest.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double loadAverage() {
    double load = 0;
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1) load = 0;
        std::fclose(f);
    }
    return load;
}

} // namespace

int main(int argc, char** argv) {
    // Must run before QApplication is constructed, which is when Qt picks its platform plugin. An
    // existing display or explicit choice is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("KVR_E_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    const benchgen::GeneratedFile file = benchgen::generateChampionship(14000);
    const kvr::import::LineRead read = kvr::import::readImportData(file.bytes, kvr::import::FileKind::SDIF);
    if (!read.ok()) qFatal("the file was not read");
    {
        // The inner block destroys the window and its workspace before the session they were built
        // on is replaced below.
        kvr::Workspace workspace(kvr::session());
        kvr::frmImpPX window(workspace);
        window.show();
        QApplication::processEvents();
        kvr::import::ImportWindow bare;
        std::vector<double> core, shown;
        const double loadBefore = loadAverage();
        for (int round = 0; round < 5; ++round) {
            // Bare and shown checks alternate, so a change in machine load during the run falls on
            // both medians.
            core.push_back(checkOnce(read.lines, bare));
            shown.push_back(checkOnce(read.lines, window));
            std::printf("round %d: core %.1f ms, window %.1f ms\n", round + 1, core.back(), shown.back());
        }
        const double c = median(core), w = median(shown);
        std::printf("%d records, load %.2f -> %.2f\n", int(read.lines.size()), loadBefore, loadAverage());
        // With a core median of 100 ms the target is 200 ms; a window median of 180 ms then prints
        // ratio 1.80 and window / target 0.90.
        std::printf("check pass (median of 5): core %.1f ms, window %.1f ms, ratio %.2f; target %.1f ms "
                    "(1.5 x core + 50), window / target %.2f\n",
                    c, w, w / c, 1.5 * c + 50, w / (1.5 * c + 50));
        window.hide();
    }
    kvr::session() = kvr::Session{};
    return 0;
}
