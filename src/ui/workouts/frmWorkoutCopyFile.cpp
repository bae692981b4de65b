/*
 * Two dialogs on whole files and whole data. The copy dialog takes FileNameToCopy from its caller,
 * lets the user pick a target folder and copies that file out of the program folder; the folder
 * box is the only place where the target is kept. Accept becomes true only after a successful
 * copy. The purge dialog asks first, deletes the workouts under an error guard and reports the
 * outcome, staying open afterwards.
 */
#include "ui/workouts/frmWorkoutCopyFile.h"

#include "core/app/AppPaths.h"
#include "core/app/basErrors.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "core/workouts/editor/WorkoutMaintenance.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmWorkoutCopyFile.h"
#include "ui_frmWorkoutPurge.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace kvr {

// FileNameToCopy is not known yet here; the caller sets it before OK can be used.
frmWorkoutCopyFile::frmWorkoutCopyFile(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutCopyFile) {
    m_ui->setupUi(this);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmWorkoutCopyFile::browse);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmWorkoutCopyFile::ok);
    acceptOnEnter(m_ui->cmdOK);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
    // The export folder of the options, else the data folder when it exists; chosen before the window
    // is fitted, so that its box takes the folder's width.
    QString start = sessions::GetDirectories(m_ws.session(), 1);
    if (start.isEmpty() && QDir(AppPaths::dataFolder()).exists()) start = AppPaths::dataFolder();
    if (!start.isEmpty()) setFolder(start);
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
frmWorkoutCopyFile::~frmWorkoutCopyFile() = default;

// Accept is cleared at each show, so a dialog used again does not report the result of its last
// run.
void frmWorkoutCopyFile::showEvent(QShowEvent* event) {
    m_accept = false;
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
}

void frmWorkoutCopyFile::setFolder(const QString& folder) { m_ui->Dir1->setText(folder); }
QString frmWorkoutCopyFile::folder() const { return m_ui->Dir1->text().trimmed(); }

// The chooser starts in the folder now in the box. A cancelled choice leaves the box alone, while
// a folder that cannot be reached closes the whole dialog as rejected.
void frmWorkoutCopyFile::browse() {
    FileDialogSpec spec;
    spec.title = windowTitle();
    spec.folder = folder();
    const QString chosen = prompt().chooseFolder(spec);
    if (chosen.isEmpty()) return;
    if (!sessions::CheckDiskInDrive(chosen)) {
        MsgBox(QStringLiteral("Failed to access ") + chosen + QStringLiteral(".  Quiting."));
        reject();
        return;
    }
    setFolder(chosen);
}

// The source name is also the target name. m_accept is set before accept() so that it already
// holds when exec() returns.
void frmWorkoutCopyFile::ok() {
    QString error;
    const QString source = QDir(AppPaths::programFolder()).filePath(FileNameToCopy);
    if (!workouts::CopyFileInto(source, folder(), FileNameToCopy, error)) {
        // Said as it is: the copy did not happen, and the window stays for another folder.
        MsgBox(error);
        return;
    }
    MsgBox(QStringLiteral("File copied to ") + folder() + QStringLiteral("\rFile is named: ") + FileNameToCopy);
    m_accept = true;
    accept();
}

frmWorkoutPurge::frmWorkoutPurge(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutPurge) {
    m_ui->setupUi(this);
    connect(m_ui->cmdPurge, &QPushButton::clicked, this, &frmWorkoutPurge::purge);
    connect(m_ui->cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

frmWorkoutPurge::~frmWorkoutPurge() = default;

// No is the default answer. Neither a failure nor a success closes the window; the user leaves
// with Exit.
void frmWorkoutPurge::purge() {
    if (MsgBox(QStringLiteral("Are you sure you want to delete ALL workouts ?\r\rThis action is NOT reversible.\r\r"
                              "Perform a backup first if in doubt."),
               mb::YesNo | mb::DefaultButton2) != MsgResult::Yes)
        return;
    // Filled by PurgeWorkouts through a reference, and used afterwards to choose the wording of
    // the closing message.
    bool notes = false;
    // A false result from PurgeWorkouts and an error caught by the guard both end in the same
    // failure message.
    const bool done = basErrors::guarded(
        QStringLiteral("frmWorkoutPurge.cmdPurge_Click"),
        [&] { return workouts::PurgeWorkouts(m_ws.database(), m_ws.session(), notes); }, [] { return false; });
    if (!done) {
        MsgBox(QStringLiteral("The workouts could not be deleted; nothing was changed."));
        return;
    }
    MsgBox(workouts::purgedMessage(m_ws.session(), notes));
}

} // namespace kvr
