/*
 * Restores a database from a chosen zip archive or, when Backup is 13, prepares a program update
 * from one. The first show asks for the file straight away, reads its details into the labels and
 * sets the starting options; it reports false when there is no usable file. The handlers for the
 * options, folder and name keep the chosen values in members, and plan() gathers them for both the
 * name-clash test and the restore itself. The outcome is kept in a member and also decides whether
 * the window ends as accepted or rejected.
 */
#include "ui/backup/frmRestore.h"

#include "ui_frmRestore.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/backup/UpdatePackage.h"
#include "core/session/RecentDatabases.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/backup/WholeText.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "platform/text/DateOrder.h"

#include <QApplication>
#include <QFileInfo>
#include <QLocale>

namespace kvr {

namespace {
const QString CR = QStringLiteral("\n");
}

frmRestore::frmRestore(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmRestore>()), m_targets(update::CurrentTargets()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window that replaces the database itself: it follows nothing; the helper gives its keys.
    new ChildWindow(this, nullptr, Follow::Nothing);
    m_ui->SSPInfo->hide();
    m_ui->dynastat1__0->hide();
    m_ui->dynastat1__1->hide();
    // The name can be edited only while chkRename is on; the toggled handler below keeps the two
    // in step.
    m_ui->txtDBName->setEnabled(false);
    connect(m_ui->cmdDoBackup__0, &QPushButton::clicked, this, [this] { cmdDoBackup_Click(0); });
    connect(m_ui->cmdDoBackup__1, &QPushButton::clicked, this, [this] { cmdDoBackup_Click(1); });
    // clicked comes from the user and not from setChecked, so the options that Activate sets do
    // not run optRestore_Click and open no folder dialog. chkRename uses toggled instead, which
    // also follows changes made by code.
    connect(m_ui->optRestore__0, &QRadioButton::clicked, this, [this] { optRestore_Click(0); });
    connect(m_ui->optRestore__1, &QRadioButton::clicked, this, [this] { optRestore_Click(1); });
    connect(m_ui->optRestore__2, &QRadioButton::clicked, this, [this] { optRestore_Click(2); });
    connect(m_ui->cmdNewFolder, &QPushButton::clicked, this, &frmRestore::cmdNewFolder_Click);
    connect(m_ui->chkRename, &QCheckBox::toggled, this, [this](bool on) {
        m_ui->txtDBName->setEnabled(on);
        if (on) {
            m_ui->txtDBName->setFocus();
            m_ui->txtDBName->selectAll();
        }
    });
    // editingFinished comes on Enter or when the box loses focus, not at each key, so a half-typed
    // name is not judged.
    connect(m_ui->txtDBName, &QLineEdit::editingFinished, this, &frmRestore::nameEdited);
}

frmRestore::~frmRestore() = default;

void frmRestore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The result of Activate is handed on, so m_start learns whether the window has a file to work
    // with.
    m_start.shown([this] { return Activate(); });
}

// Asks for the archive and returns its path, or an empty string when none was picked or the name
// is refused. Activate treats both cases alike and stops.
QString frmRestore::GetBackupFileName() {
    FileDialogSpec spec;
    const QString backups = sessions::GetDirectories(m_ws.session(), 2);
    if (Backup == 13) {
        spec.title = QStringLiteral("Install KVR-E Program Update");
        // The first folder that is set wins: the download folder, then the backup directory, then
        // the program folder.
        spec.folder = !DownloadPath.isEmpty() ? DownloadPath : !backups.isEmpty() ? backups : AppPaths::programFolder();
        spec.filters = {QStringLiteral("KVR-E Update file (KVR-EUP*.zip)")};
    } else {
        spec.title = QStringLiteral("Restore a Database");
        // The data folder is offered only if it exists; otherwise the dialog gets no start folder.
        spec.folder = !backups.isEmpty() ? backups : QFileInfo(AppPaths::dataFolder()).isDir() ? AppPaths::dataFolder() : QString();
        spec.filters = {QStringLiteral("KVR-E Backup files (KVR-EBkup*.zip KVR-EArchive*.zip)"),
                        QStringLiteral("Backup files (KVR-EBkup*.zip)"), QStringLiteral("Archived files (KVR-EArchive*.zip)")};
    }
    const QString chosen = prompt().openFile(spec);
    if (chosen.isEmpty()) return {};
    // Compares the last three letters in either case: "KVR-EBkup-01.zip" gives "ZIP" and passes,
    // "notes.txt" gives "TXT" and is refused.
    if (chosen.right(3).toUpper() != QStringLiteral("ZIP")) {
        MsgBox(QStringLiteral("Not a valid filename: ") + chosen.toUpper(), mb::OKOnly);
        return {};
    }
    m_ui->LblBackup__10->setText(backup::ShortenText(backup::ArchiveFolder(chosen), 80, 80));
    return chosen;
}

bool frmRestore::Activate() {
    m_start.begin();
    Session& s = m_ws.session();
    m_zipPath = GetBackupFileName();
    if (Backup == 13) showUpdateLayout();
    if (m_zipPath.isEmpty()) return false;
    m_ui->dynastat1__0->setValue(0);
    m_ui->dynastat1__1->setValue(0);
    // Must run before GetZipComments, which puts m_version into a label.
    if (Backup == 13 && !update::GetNewVersion(m_zipPath, m_targets, m_version)) return false;
    if (!GetZipComments()) return false;
    if (Backup != 13) {
        // With no database open only a chosen folder can take the restore.
        if (!m_ws.isOpen() || s.gDBPath.isEmpty()) {
            // The first two options rest on an open database, so they are switched off. The third
            // is checked by code, which opens no folder dialog; the user picks the folder with the
            // button, and OK asks for it if that was forgotten.
            m_ui->optRestore__0->setEnabled(false);
            m_ui->optRestore__1->setEnabled(false);
            m_ui->optRestore__2->setChecked(true);
            m_ui->chkMakeCurrent->setChecked(true);
            m_ui->cmdNewFolder->setEnabled(true);
        } else {
            // Sets by hand the state that optRestore_Click(0) would give: replacing the open
            // database always makes the result current, and neither a new name nor a folder
            // applies.
            m_ui->optRestore__0->setChecked(true);
            m_ui->chkMakeCurrent->setChecked(true);
            m_ui->chkMakeCurrent->setEnabled(false);
            m_ui->chkRename->setEnabled(false);
            m_ui->cmdNewFolder->setEnabled(false);
        }
    }
    // Every text keeps all its lines, also while the progress bars show.
    keepWholeTexts(this);
    // Follows the label heights set just above, so that the window has room for them.
    adjustSize();
    return true;
}

// Turns the restore window into the update window by relabelling it. The value labels stay in
// place, and GetZipComments fills them with other details in this mode.
void frmRestore::showUpdateLayout() {
    m_ui->ssfRestore->hide();
    setWindowTitle(QStringLiteral("Install KVR-E Update"));
    m_ui->SSFInfo->setTitle(QStringLiteral("KVR-E Update Information"));
    m_ui->LblBackup__0->setText(QStringLiteral("Update was Created:"));
    m_ui->LblBackup__1->setText(QStringLiteral("Update Version:"));
    m_ui->LblBackup__6->setText(QStringLiteral("Update Comments:"));
    m_ui->LblBackup__7->setText(QStringLiteral("Update Program Name:"));
    m_ui->LblBackup__8->setText(QStringLiteral("Update File Name:"));
    for (QWidget* w : {static_cast<QWidget*>(m_ui->LblBackup__11), static_cast<QWidget*>(m_ui->LblBackup__12),
                       static_cast<QWidget*>(m_ui->lblCaption11), static_cast<QWidget*>(m_ui->lblCaption12)})
        w->hide();
    m_ui->pnlBottext->setText(QStringLiteral("You use the 'Create Update' utility to create a set of install disks for ") +
                              QStringLiteral("computers that do not have access to the Orvane web site for updates, ") +
                              QLatin1Char(' ') + update::kMakerUpdatePage + QLatin1Char('.'));
}

// Fills the detail labels and, for a restore, also the names that plan() needs later. Returns
// false when the archive gives no details, which ends the start of the window.
bool frmRestore::GetZipComments() {
    // The date shown is the file's last change on disk, not one read from inside the archive.
    const QDateTime created = QFileInfo(m_zipPath).lastModified();
    m_ui->LblBackup__9->setText(backup::ShortenText(m_zipPath, 60, 60));
    m_ui->LblBackup__2->setText(kvr::dates::longText(created.date()) + QStringLiteral(" at ") +
                                QLocale::system().toString(created.time(), QLocale::LongFormat));
    if (Backup == 13) {
        const std::optional<QString> comment = update::CheckUpdateArchive(m_zipPath);
        if (!comment) return false;
        m_ui->lblVersion->setText(update::kProgramVersion);
        m_ui->LblBackup__5->setText(*comment);
        m_ui->LblBackup__3->setText(m_version);
        m_ui->LblBackup__4->setText(QStringLiteral("Orvane's Velloran - Encore"));
        return true;
    }
    const std::optional<backup::BackupDetails> details = backup::GetZipComments(m_zipPath);
    if (!details) return false;
    m_ui->lblVersion->setText(update::kProgramVersion);
    m_ui->LblBackup__5->setText(details->comment.trimmed());
    m_ui->LblBackup__3->setText(backup::MegabytesText(details->memberSize) + QStringLiteral(" megabytes"));
    m_ui->LblBackup__4->setText(details->memberName);
    m_ui->LblBackup__11->setText(m_ws.session().gDBPath);
    m_memberName = details->memberName;
    m_archivedName = details->archivedName;
    // The name and its box start out equal, so nameEdited finds nothing to do until the user types
    // another name.
    m_restoreName = m_archivedName;
    m_ui->txtDBName->setText(m_archivedName);
    return true;
}

int frmRestore::chosenOption() const {
    if (m_ui->optRestore__1->isChecked()) return 1;
    if (m_ui->optRestore__2->isChecked()) return 2;
    // Zero stands for the first option and also for the case that none is checked.
    return 0;
}

// Reads the controls and members as they are at the moment of the call, so a caller must bring
// them up to date first.
backup::RestorePlan frmRestore::plan() const {
    backup::RestorePlan p;
    p.zipPath = m_zipPath;
    p.memberName = m_memberName;
    // The radio button's number is cast straight to the enum, so the values of RestoreOption must
    // keep to the numbering of the buttons.
    p.option = backup::RestoreOption(chosenOption());
    p.selectedFolder = m_selectedFolder;
    p.restoreName = m_restoreName;
    p.makeCurrent = m_ui->chkMakeCurrent->isChecked();
    return p;
}

void frmRestore::optRestore_Click(int index) {
    if (index == 0) m_ui->optRestore__0->setChecked(true);
    if (index == 1) m_ui->optRestore__1->setChecked(true);
    if (index == 2) m_ui->optRestore__2->setChecked(true);
    // Option 0 locks both boxes and the folder button, option 1 frees the two boxes, and option 2
    // frees the folder button as well.
    m_ui->chkMakeCurrent->setEnabled(index != 0);
    m_ui->chkRename->setEnabled(index != 0);
    m_ui->cmdNewFolder->setEnabled(index == 2);
    if (index == 0) m_ui->chkMakeCurrent->setChecked(true);
    // Runs after the buttons are set, because plan() reads them. It works out where the file would
    // land under the present name and warns if that is the open database; the choice itself
    // stands.
    if (index == 1 && backup::LandsOnOpenDatabase(m_ws.session(), backup::RestoreTargetPath(m_ws.session(), plan())))
        MsgBox(QStringLiteral("The zipped database name is the same as the currently opened database.") + QLatin1Char('\r') +
                   QStringLiteral("If you do not rename the database, this will be the same as picking the first option"),
               mb::OKOnly);
    // clicked also comes when the option is already checked, so clicking it again opens the folder
    // dialog again.
    if (index == 2) cmdNewFolder_Click();
}

void frmRestore::cmdNewFolder_Click() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Restore backup to selected directory");
    spec.folder = m_selectedFolder.isEmpty() ? AppPaths::dataFolder() : m_selectedFolder;
    const QString chosen = prompt().chooseFolder(spec);
    m_selectedFolder = chosen;
    m_ui->LblBackup__12->setText(m_selectedFolder);
}

void frmRestore::nameEdited() {
    const QString name = m_ui->txtDBName->text();
    // An unchanged name is not checked again, so the archive's own name is used as it stands.
    if (name == m_restoreName) return;
    // A refused name puts the archived one back in both the box and the member, so the two still
    // agree and an earlier accepted name is not kept.
    if (!sessions::ValidDBName(name, 20)) {
        m_ui->txtDBName->setText(m_archivedName);
        m_restoreName = m_archivedName;
        return;
    }
    // Only the member is trimmed: an accepted " Summer " is restored as "Summer" while the box
    // keeps its spaces.
    m_restoreName = name.trimmed();
}

// Calls back into this window, so it must not outlive it. There is no pacing here: each report
// sets its bar and repaints.
archive::ProgressHandler frmRestore::progressHandler() {
    return [this](archive::ProgressLevel level, const QString& item, int percent, int&) {
        QProgressBar* bar = level == archive::ProgressLevel::Major ? m_ui->dynastat1__0 : m_ui->dynastat1__1;
        bar->setFormat(item.isEmpty() ? QStringLiteral("%p%") : item + QStringLiteral("  %p%"));
        bar->setValue(percent);
        // The restore holds up the event loop, so the bars repaint only through this call. User
        // input is left out so that no button acts before the work is done.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void frmRestore::cmdDoBackup_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    if (Backup == 13) {
        m_ui->pnlBottext->setText(QStringLiteral("Preparing to Update Files"));
        m_ui->dynastat1__0->show();
        m_ui->dynastat1__1->show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The result is stored before done() ends the window, so it is already in place when the
        // caller goes on.
        m_updatePrepared = update::PrepareUpdate(m_zipPath, m_targets);
        QApplication::restoreOverrideCursor();
        done(m_updatePrepared ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    // Takes in a name that is still being edited, so that plan() below does not carry the previous
    // one.
    nameEdited();
    // Tested before anything is shown or started, so the window stays open and the user can still
    // pick a folder.
    if (chosenOption() == 2 && m_selectedFolder.isEmpty()) {
        MsgBox(QStringLiteral("Please select a directory to restore to."), mb::OKOnly);
        return;
    }
    m_ui->pnlBottext->hide();
    m_ui->SSPInfo->show();
    m_ui->dynastat1__0->show();
    m_ui->dynastat1__1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_restored = backup::RestoreRVDatabase(m_ws, plan(), progressHandler());
    // The wait cursor is taken off before the window closes; otherwise it would stay on for the
    // whole program.
    QApplication::restoreOverrideCursor();
    m_ui->SSPInfo->hide();
    done(m_restored ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace kvr
