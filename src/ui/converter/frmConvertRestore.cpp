/*
 * Lets the user choose a backup archive, shows its path, comment and date, and unpacks it into the
 * work folder while two bars report the progress. The choice comes first, because it fills
 * m_backupPath, which both the display and the restore read. OK accepts the dialog whether or not
 * the restore worked, so the caller must ask FileRestored instead of relying on the dialog's
 * result.
 */
#include "ui/converter/frmConvertRestore.h"

#include "ui_frmConvertRestore.h"

#include "core/converter/ConverterFolders.h"
#include "core/converter/FirstEditionRestore.h"
#include "ui/widgets/ChildWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "platform/text/DateOrder.h"

#include <QApplication>
#include <QLocale>

namespace kvr::converter {

frmConvertRestore::frmConvertRestore(const QString& workFolder, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmConvertRestore>()), m_workFolder(workFolder) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);
    connect(m_ui->cmdDoBackup__0, &QPushButton::clicked, this, [this] { cmdDoBackup_Click(0); });
    connect(m_ui->cmdDoBackup__1, &QPushButton::clicked, this, [this] { cmdDoBackup_Click(1); });
    acceptOnEnter(m_ui->cmdDoBackup__0);
}

frmConvertRestore::~frmConvertRestore() = default;

void frmConvertRestore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_start.shown([this] { return Activate(); });
}

QString frmConvertRestore::GetBackupFileName() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Convert a KVR Backup");
    spec.folder = BackupStartFolder();
    spec.fileName = kBackupFileName;
    spec.filters = {QStringLiteral("KVR Backup files (*KVRBACK.zip *KVRBACK.ZIP *kvrback.zip)")};
    // An empty name makes Activate return false.
    return CheckBackupFileName(prompt().openFile(spec));
}

bool frmConvertRestore::Activate() {
    m_start.begin();
    m_backupPath = GetBackupFileName();
    for (QProgressBar* bar : {m_ui->dynastat1__0, m_ui->dynastat1__1}) {
        bar->setValue(0);
        // The empty format hides the percentage until the first progress report.
        bar->setFormat(QString());
    }
    if (m_backupPath.isEmpty()) return false;
    GetZipComments();
    adjustSize();
    return true;
}

void frmConvertRestore::GetZipComments() {
    const FirstEditionBackupInfo info = ReadBackupInfo(m_backupPath);
    m_ui->LblBackup__9->setText(info.shownPath);
    m_ui->LblBackup__5->setText(info.comment);
    const QLocale locale = QLocale::system();
    m_ui->LblBackup__2->setText(kvr::dates::longText(info.created.date()) + QStringLiteral(" at ") +
                                locale.toString(info.created.time(), QLocale::LongFormat));
}

// The handler captures this, so it must not outlive the dialog. Major progress goes to the first
// bar and any other level to the second; item "A" at 40 percent reads "A  40%".
archive::ProgressHandler frmConvertRestore::progressHandler() {
    return [this](archive::ProgressLevel level, const QString& item, int percent, int&) {
        QProgressBar* bar = level == archive::ProgressLevel::Major ? m_ui->dynastat1__0 : m_ui->dynastat1__1;
        bar->setValue(percent);
        bar->setFormat(item.isEmpty() ? QStringLiteral("%p%") : item + QStringLiteral("  %p%"));
        // Lets the bars repaint during the restore but holds back clicks and keys, so OK cannot
        // start a second restore inside the first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

bool frmConvertRestore::RestoreRVDatabase() {
    m_ui->dynastat1__0->setValue(0);
    m_ui->dynastat1__1->setValue(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int code = RestoreFirstEditionBackup(m_backupPath, m_workFolder, progressHandler());
    // The wait cursor goes before the message, which needs an answer from the user.
    QApplication::restoreOverrideCursor();
    // Only a code above 0 counts as a failure.
    if (code > 0) {
        MsgBox(RestoreErrorMessage(code), mb::OKOnly, kConverterTitle);
        return false;
    }
    return true;
}

void frmConvertRestore::cmdDoBackup_Click(int index) {
    if (index == 0) {
        m_fileRestored = RestoreRVDatabase();
        accept();
        return;
    }
    reject();
}

} // namespace kvr::converter
