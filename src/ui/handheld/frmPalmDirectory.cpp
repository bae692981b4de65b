/*
 * Lets the user pick the folder with the handheld's backup files and stores it in the database.
 * Dir1 holds a proposal, filled by the constructor, the folder chooser or typing, while
 * lblDirectory shows what is saved. cmdDirectory_Click carries the proposal over to the saved
 * value, after its checks and a question. The window does not hand the folder back: frmPalmImport
 * reads it from the database again once exec() returns.
 */
#include "ui/handheld/frmPalmDirectory.h"

#include "ui_frmPalmDirectory.h"

#include "core/app/AppPaths.h"
#include "core/app/basErrors.h"
#include "core/handheld/HandheldImport.h"
#include "core/services/Workspace.h"
#include "ui/widgets/ChildWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"

#include <QDir>

namespace kvr {

namespace {
const QChar CR(u'\r');
// Applied to the path after trimming and cleanPath: 59 characters pass, 60 are refused.
constexpr int kMaxFolderLength = 59;
} // namespace

frmPalmDirectory::frmPalmDirectory(Workspace& ws, const QString& palmBackupPath, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmPalmDirectory>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);
    connect(m_ui->cmdDirectory, &QPushButton::clicked, this, &frmPalmDirectory::cmdDirectory_Click);
    // Closes the window without saving; a path that is still just in Dir1 is dropped.
    connect(m_ui->cmdCalc, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in the folder box sets it as the import folder.
    acceptOnEnter(m_ui->cmdDirectory);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmPalmDirectory::chooseFolder);
    m_ui->lblInfo->setText(QStringLiteral("First select the drive and directory. ") +
                           QStringLiteral("Then, use 'Set Directory' button to save the Handheld Backup Directory.  This is the directory that your Palm OS Handheld uses to backup its files.") +
                           CR + QStringLiteral("Usually, the directory is C:\\Palm\\<user name>\\Backup.") + CR +
                           QStringLiteral("Where <user name> is the name the Palm OS uses for Hot-Sync.  "));
    // The texts' line breaks are carriage returns; labels break lines at new-line characters.
    m_ui->lblInfo->setText(m_ui->lblInfo->text().replace(CR, QLatin1Char('\n')));
    m_ui->Label1->setText(QStringLiteral("KVR-E can retrieve your Quellin results from the directory that your Palm OS Handheld uses for backup. ") +
                          QStringLiteral("You must do a Hot-Sync after you have entered your results to download them to the backup directory.") +
                          CR + CR +
                          QStringLiteral("If you have not done a Hot-Sync after entering your results on your handheld, cancel this operation and Hot-Sync before attempting the Quellin import."));
    m_ui->Label1->setText(m_ui->Label1->text().replace(CR, QLatin1Char('\n')));
    const QDir given(palmBackupPath);
    // The given folder is proposed if it exists and holds at least one file directly; subfolders
    // do not count. Otherwise the data folder is proposed, and if that is empty too, Dir1 keeps
    // the text the form gave it.
    if (!palmBackupPath.isEmpty() && given.exists() && !given.entryList(QDir::Files).isEmpty())
        m_ui->Dir1->setText(QDir::toNativeSeparators(QDir::cleanPath(palmBackupPath)));
    else if (!AppPaths::dataFolder().isEmpty())
        m_ui->Dir1->setText(AppPaths::dataFolder());
    LoadFields();
}

frmPalmDirectory::~frmPalmDirectory() = default;

// Shows the saved folder, which can differ from the proposal in Dir1. A failed read is reported
// and the window still opens.
void frmPalmDirectory::LoadFields() {
    if (!m_ws.isOpen()) return;
    try {
        m_ui->lblDirectory->setText(handheld::GetSavedPalmDirectory(m_ws.database()));
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalmDirectory.LoadFields"), basErrors::toError(e), false);
    }
}

void frmPalmDirectory::chooseFolder() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Palm Backup Directory");
    spec.folder = m_ui->Dir1->text();
    const QString folder = prompt().chooseFolder(spec);
    // An empty answer means nothing was chosen, and the text in Dir1 stays.
    if (!folder.isEmpty()) m_ui->Dir1->setText(folder);
}

void frmPalmDirectory::cmdDirectory_Click() {
    QString folder = QDir::cleanPath(m_ui->Dir1->text().trimmed());
    if (folder.size() > kMaxFolderLength) {
        MsgBox(QStringLiteral("Total path length can not exceed 60 characters.  ") + CR +
                   QStringLiteral("Please select a shorter path."),
               mb::OKOnly);
        return;
    }
    // The empty path is ruled out first, so the marker file is looked for in a named folder.
    if (folder.isEmpty() || handheld::FindNoCase(folder, handheld::MarkerFileName()).isEmpty()) {
        MsgBox(QStringLiteral("Quellin files not found in selected directory.") + CR +
                   QStringLiteral("The directory must contain the file ZRB051700_KVRTIMES.PDB"),
               mb::OKOnly);
        return;
    }
    if (MsgBox(QStringLiteral("Set ") + m_ui->SSFrame1->title() + QStringLiteral(" to: ") + CR + folder, mb::YesNo) !=
        MsgResult::Yes)
        return;
    try {
        // The label follows the database: it changes only when the save reports success, and shows
        // the path as WithSeparator returns it.
        if (handheld::SavePalmDirectory(m_ws.database(), folder)) m_ui->lblDirectory->setText(handheld::WithSeparator(folder));
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalmDirectory.cmdDirectory_Click"), basErrors::toError(e), false);
    }
}

} // namespace kvr
