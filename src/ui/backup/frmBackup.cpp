/*
 * Runs one of two jobs from the same window: a database backup when Backup is 0, an update archive
 * for other values. The first show sets the caption, text and start folder for the job, so Backup
 * must be set before then. OK runs the job on the window's own thread, and the job calls back into
 * a progress handler that moves two bars and lets the window repaint. Either button then closes
 * the window, and the dialog result tells which one was clicked.
 */
#include "ui/backup/frmBackup.h"

#include "ui_frmBackup.h"

#include "core/app/AppPaths.h"
#include "core/app/ProgressPacer.h"
#include "core/app/Session.h"
#include "core/backup/UpdateInstall.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/backup/WholeText.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"

#include <QApplication>
#include <QFileInfo>
#include <memory>

namespace kvr {

namespace {
const QString CR = QStringLiteral("\n");

QString backupInfo() {
    return QStringLiteral("You may backup to removable storage devices (diskettes, CDRW, etc) or to another directory on your hard drive.  ") +
           CR +
           QStringLiteral("If you are not backing up to diskettes, you may store multiple backups in the same directory because KVR-E names the backup based on the ") +
           QStringLiteral("database name and then numbers the backups sequentially from 1 to 99.  If you use diskettes to backup, all the data on those diskettes will") +
           QStringLiteral(" be deleted.") + CR + CR +
           QStringLiteral(" Examples: KVR-EBkup-01.zip, KVR-EBkup-02.zip, KVR-EBkup-23.zip");
}

QString updateInfo() {
    return QStringLiteral("The purpose of 'Create Update' is to enable you to update other computers with a Windows KVR-E") +
           QStringLiteral(" update that was downloaded from the Orvane web site.  ") +
           QStringLiteral("Since an update file downloaded from the Orvane web site is larger than what will fit on a single 1.4 megabyte") +
           QStringLiteral(" diskette, you cannot copy the download directly to a diskette.") + CR + CR +
           QStringLiteral("Therefore, after you have downloaded an update from the Orvane web site to the hard drive of this computer") +
           QStringLiteral(" and after you have performed the 'Install Update' on this Windows KVR-E, you can use this") +
           QStringLiteral(" 'Create Update' utility to create an update that will be placed on two pre-formatted diskettes.") + CR + CR +
           QStringLiteral("Then you can take those two diskettes to any other computer where Windows KVR-E is installed") +
           QStringLiteral(" and use the 'Install Update' feature to update that computer to match this computer.") + CR + CR +
           QStringLiteral("This procedure is only necessary if your other computers do not have access to the Internet. If you have") +
           QStringLiteral(" zip drives on all computers you can copy the downloaded update file named 'KVR-EUP.zip' to a zip drive") +
           QStringLiteral(" and update from the zip drive.");
}
} // namespace

frmBackup::frmBackup(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmBackup>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window that closes the database itself: it follows nothing; the helper gives its keys.
    new ChildWindow(this, nullptr, Follow::Nothing);
    // Hidden widgets take no room in the layout, so the window opens at the size of its text and
    // grows when the work shows them.
    m_ui->SSPInfo->hide();
    m_ui->dynastat1__0->hide();
    m_ui->dynastat1__1->hide();
    connect(m_ui->cmdDoBackup__0, &QPushButton::clicked, this, [this] { cmdDoBackup_Click(0); });
    connect(m_ui->cmdDoBackup__1, &QPushButton::clicked, this, [this] { cmdDoBackup_Click(1); });
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmBackup::chooseFolder);
}

frmBackup::~frmBackup() = default;

void frmBackup::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The mode's set-up waits for the show because Backup is assigned after the constructor has
    // run.
    m_start.shown([this] {
        Activate();
        return true;
    });
}

void frmBackup::Activate() {
    m_start.begin();
    if (Backup == 0) {
        setWindowTitle(QStringLiteral("Backup Current KVR-E Database"));
        m_ui->pnlUpdate->setText(backupInfo());
        // The restore window starts from this same directory entry, so a backup left in the
        // suggested folder is found there at once. The data folder stands in when the entry is
        // empty.
        QString start = sessions::GetDirectories(m_ws.session(), 2);
        if (start.isEmpty()) start = AppPaths::dataFolder();
        setFolder(start);
    } else {
        setWindowTitle(QStringLiteral("Create Update Disks"));
        m_ui->pnlUpdate->setText(updateInfo());
        m_ui->lblDir->setText(QStringLiteral("Update Directory:"));
        m_ui->lblComment->hide();
        m_ui->txtZipComment->hide();
        setFolder(AppPaths::programFolder());
    }
    // The information keeps all its lines, also while the progress bars show below it.
    keepWholeText(m_ui->pnlUpdate);
    // Comes last, because the size depends on the text and on the minimum height just given to its
    // label.
    adjustSize();
}

QString frmBackup::folder() const { return m_ui->RVDir->text(); }
void frmBackup::setFolder(const QString& folder) { m_ui->RVDir->setText(folder); }

void frmBackup::chooseFolder() {
    FileDialogSpec spec;
    spec.title = Backup == 0 ? QStringLiteral("Backup Directory:") : QStringLiteral("Update Directory:");
    spec.folder = folder();
    const QString chosen = prompt().chooseFolder(spec);
    // An empty answer means that no folder was chosen, and the present one stays.
    if (!chosen.isEmpty()) setFolder(chosen);
}

// The handler keeps a pointer to this window, so it must not be called after the window is gone.
// The pacer is held by a shared pointer, so copies of the handler share one clock instead of each
// pacing on its own.
archive::ProgressHandler frmBackup::progressHandler() {
    // The bars are set and painted a few times a second (and at each end), not at every percent.
    auto pacer = std::make_shared<ProgressPacer>();
    return [this, pacer](archive::ProgressLevel level, const QString& item, int percent, int&) {
        // A report of 40 percent is dropped while the pacer is not due, and a later report moves
        // the bar on. At 100 the pacer is not asked at all, so a bar cannot stop short of its end.
        if (percent < 100 && !pacer->due()) return;
        QProgressBar* bar = level == archive::ProgressLevel::Major ? m_ui->dynastat1__0 : m_ui->dynastat1__1;
        // QProgressBar replaces %p with the percentage: the item "team.dat" at 42 shows as
        // "team.dat  42%".
        bar->setFormat(item.isEmpty() ? QStringLiteral("%p%") : item + QStringLiteral("  %p%"));
        bar->setValue(percent);
        // The job blocks the event loop, so without this call the bars would not repaint until it
        // ended. Leaving user input out keeps a click or key from starting or closing anything in
        // the middle of the job; such events wait in the queue.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

void frmBackup::cmdDoBackup_Click(int index) {
    if (index == 0) {
        m_ui->cmdDoBackup__0->setEnabled(false);
        // Qt keeps override cursors on a stack, so this call needs exactly one
        // restoreOverrideCursor, which both branches reach below.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (Backup == 0) {
            m_ui->dynastat1__0->show();
            m_ui->dynastat1__1->show();
            backup::BackupHooks hooks;
            hooks.progress = progressHandler();
            backup::BackupRVDatabase(m_ws, folder(), m_ui->txtZipComment->text(), hooks);
        } else {
            // The notice and the bars show once the update is being written: when Create Update says
            // that no update will be made, nothing shows as if it were working. The notice goes once the
            // writing is done, before the closing message.
            const archive::ProgressHandler bars = progressHandler();
            // The handler below holds this flag by reference, so it may be called only while
            // CreateUpdate is running.
            bool working = false;
            update::CreateUpdate(folder(), m_targets, m_ws.session().gRevisionDate, update::MakerKeyPath(),
                                 [this, bars, &working](archive::ProgressLevel level, const QString& item, int percent,
                                                        int& cancel) {
                                     // The first report, whatever its level or percentage, reveals
                                     // the widgets; later ones skip this block.
                                     if (!working) {
                                         working = true;
                                         m_ui->SSPInfo->show();
                                         m_ui->dynastat1__0->show();
                                         m_ui->dynastat1__1->show();
                                     }
                                     bars(level, item, percent, cancel);
                                     // The bars come first, so the full Major bar is painted
                                     // before the notice goes. A bar of the other level reaching
                                     // 100 leaves the notice up.
                                     if (level == archive::ProgressLevel::Major && percent >= 100) m_ui->SSPInfo->hide();
                                 });
            // Covers a run that ended without a Major report of 100; hiding a hidden widget does
            // nothing.
            m_ui->SSPInfo->hide();
        }
        QApplication::restoreOverrideCursor();
    }
    done(index == 0 ? QDialog::Accepted : QDialog::Rejected);
}

} // namespace kvr
