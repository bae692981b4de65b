/*
 * Showing the window starts the work: a file chooser opens, a zip is unpacked if one was picked,
 * and the chosen .wk3 file is read into m_file. The window stays open only if that succeeds, with
 * the file's details in its labels. OK then merges m_file into the database for the current
 * swimmer and reports the counts kept in m_outcome. The order matters, because ok relies on m_file
 * having been filled by ImportWorkouts.
 */
#include "ui/workouts/frmWorkoutImportWorkouts.h"

#include "ui/widgets/ControlArray.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmWorkoutImportWorkouts.h"
#include "platform/text/DateOrder.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

namespace kvr {

namespace {
// Larger files are no workout export of ours: refused before reading.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
constexpr int kShownProblems = 10; // problems the summary names; the log keeps all
} // namespace

frmWorkoutImportWorkouts::frmWorkoutImportWorkouts(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutImportWorkouts) {
    m_ui->setupUi(this);
    nameArrays(this);
    lblClfile = m_ui->lblClfile;
    lblInfo[0] = m_ui->lblInfo__0;
    lblInfo[1] = m_ui->lblInfo__1;
    lblInfo[2] = m_ui->lblInfo__2;
    lblInfo[3] = m_ui->lblInfo__3;
    cmdOK = m_ui->cmdOK;
    cmdCancel = m_ui->cmdCancel;
    connect(cmdOK, &QPushButton::clicked, this, &frmWorkoutImportWorkouts::ok);
    acceptOnEnter(cmdOK);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

frmWorkoutImportWorkouts::~frmWorkoutImportWorkouts() = default;

void frmWorkoutImportWorkouts::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.5f, 0.25f);
    // The file is chosen once the window is up; nothing to import closes it again.
    m_start.shown([this] {
        // The zero timer lets the show event finish and return to the event loop before the modal
        // file chooser opens.
        QTimer::singleShot(0, this, [this] {
            if (OpenWorkoutFile()) return;
            // Every way to nothing but the cancelled first choice ends with this message.
            if (m_fileName.isEmpty() && !m_cancelled) MsgBox(QStringLiteral("No import file selected."));
            reject();
        });
        return true;
    });
}

// The state of an earlier choice is cleared first. On return, m_fileName is filled only when the
// file was read; m_cancelled tells a closed chooser from a file that could not be used.
bool frmWorkoutImportWorkouts::OpenWorkoutFile() {
    m_fileName.clear();
    m_cancelled = false;
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Workouts");
    spec.folder = sessions::GetDirectories(m_ws.session(), 0);
    // Without an import folder in the options, the chooser starts in the session's data folder.
    if (spec.folder.isEmpty()) spec.folder = m_ws.session().gDataDir;
    spec.filters = {QStringLiteral("Workout files (*WorkoutExport*.zip *.wk3)"),
                    QStringLiteral("Zipped Files (*WorkoutExport*.zip)"), QStringLiteral("Workout files (*.wk3)")};
    const QString chosen = prompt().openFile(spec);
    if (chosen.isEmpty()) {
        m_cancelled = true;
        return false;
    }
    // Only the last three letters count, in either case: "June.Zip" takes the zip path. A file
    // with any other ending is read directly as a workout file.
    if (chosen.right(3).toUpper() == QLatin1String("ZIP")) {
        // The prefixes are compared with the bare file name in capitals, so a folder of that name
        // does not matter. Program backups are turned away here, before anything is unpacked.
        const QString bare = QFileInfo(chosen).fileName().toUpper();
        if (bare.startsWith(QLatin1String("SWHWBKUP"))) {
            MsgBox(QStringLiteral("This is a Orvane HEATWISE for Windows (ZUZ-ER) Backup file."));
            return false;
        }
        if (bare.startsWith(QLatin1String("SWRVBKUP"))) {
            MsgBox(QStringLiteral("This is a Orvane ROSTAVEL for Windows (DAR-AZ) Backup file."));
            return false;
        }
        m_fileName = GetWorkoutFileFromZip(chosen);
        if (m_fileName.isEmpty()) return false;
    } else {
        m_fileName = chosen;
    }
    lblClfile->setPath(m_fileName);
    // A file that failed to read is forgotten again, so that m_fileName never names a file whose
    // contents were not taken.
    if (!ImportWorkouts(m_fileName)) {
        m_fileName.clear();
        return false;
    }
    return true;
}

// Unpacks the .wk3 members into the temporary work folder and lets the user pick one there in a
// second chooser. An empty result covers an archive without usable members, a cancelled choice and
// a file of another type.
QString frmWorkoutImportWorkouts::GetWorkoutFileFromZip(const QString& archive) {
    const QString folder = sessions::WorkFolder(sessions::kTempFolder, true);
    QString error;
    const QStringList members = workouts::ExtractWk3Members(archive, folder, error);
    if (members.isEmpty()) {
        MsgBox(error);
        return {};
    }
    MsgBox(QStringLiteral("The files inside the selected zip file have been unzipped to ") + folder +
           QStringLiteral(".\r\rThese unzipped files will be listed after you click OK.\rAfter the list is displayed, "
                          "double click on the file you wish to import.\r\rNote only Orvane specific Workout Export "
                          ".wk3 files will be displayed."));
    FileDialogSpec spec;
    spec.title = QStringLiteral("Import Workouts");
    spec.folder = folder;
    spec.filters = {QStringLiteral("Workout Export files (*.wk3)")};
    const QString chosen = prompt().openFile(spec);
    // A cancelled chooser gives an empty text, which fails the ending test and so returns empty as
    // well.
    return chosen.right(3).toUpper() == QLatin1String("WK3") ? chosen : QString();
}

// One chain of checks: open, size, then contents. Only the last branch returns true; the others
// leave their reason in "error" and fall through to the single message at the end. The size is
// tested before readAll, so an oversized file is never loaded. The limit is 67,108,864 bytes, and
// a file of exactly that size still passes.
bool frmWorkoutImportWorkouts::ImportWorkouts(const QString& path) {
    QFile f(path);
    QString error;
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Error reading file; ") + f.errorString();
    } else if (f.size() > kMaxFileSize) {
        error = QStringLiteral("Error reading file; the file is too large");
    } else if (workouts::ReadWk3(f.readAll(), m_file, error)) {
        // Creator and date may be missing in the file; their labels then keep the text they had.
        if (!m_file.creator.isEmpty()) lblInfo[0]->setText(m_file.creator);
        if (m_file.created.isValid()) lblInfo[1]->setText(kvr::dates::numericText(m_file.created));
        lblInfo[2]->setText(QStringLiteral("Workouts to import:  %1").arg(m_file.workoutCount));
        return true;
    }
    MsgBox(error);
    return false;
}

// Both buttons are switched off first, so the import can be neither started twice nor left
// halfway. They stay off, as the window closes at the end.
void frmWorkoutImportWorkouts::ok() {
    cmdOK->setEnabled(false);
    cmdCancel->setEnabled(false);
    lblInfo[3]->setText(QStringLiteral("Importing: 0"));
    lblInfo[3]->show();
    const Session& s = m_ws.session();
    const bool done = basErrors::guarded(
        QStringLiteral("frmWorkoutImportWorkouts.MergeTheWorkouts"),
        [&] {
            // The new workouts are given to the current swimmer, whose number is passed as text.
            m_outcome = workouts::MergeTheWorkouts(m_ws.database(), s, m_file, QString::number(m_ws.currentSwimmer()));
            return true;
        },
        [] { return false; });
    if (done) {
        lblInfo[3]->setText(QStringLiteral("Imported: %1").arg(m_outcome.imported));
        QString text = QStringLiteral("Import completed\r\rWorkouts imported: %1\rWorkouts not imported: %2")
                           .arg(m_outcome.imported)
                           .arg(m_outcome.failed);
        // With 13 problems the first 10 are written out and the next step adds "3 more problems";
        // with 10 or fewer that line is left out.
        for (const QString& p : m_outcome.problems.mid(0, kShownProblems))
            text += QStringLiteral("\r") + p;
        if (m_outcome.problems.size() > kShownProblems) {
            text += QStringLiteral("\r%1 more problems").arg(m_outcome.problems.size() - kShownProblems);
            if (!m_outcome.logPath.isEmpty()) text += QStringLiteral("; all are listed in ") + m_outcome.logPath;
        }
        MsgBox(text);
    } else {
        // The import is one transaction: a failure leaves the database as it was.
        MsgBox(QStringLiteral("The import failed; no workout was imported."));
    }
    lblInfo[3]->hide();
    // The window closes as accepted after a failure too, so the result of exec() does not tell
    // whether workouts came in.
    accept();
}

} // namespace kvr
