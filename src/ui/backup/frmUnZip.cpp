/*
 * Lets the user pick an archive when the window is shown, then on OK empties one folder and
 * unpacks into it. GetZipFile fills m_zipPath and the name label, and cmdImport_Click reads both,
 * so the choice has to come before OK. The folder is settled in the constructor, so the text
 * shown, the question and the unzipping use the same one.
 */
#include "ui/backup/frmUnZip.h"

#include "ui_frmUnZip.h"

#include "core/backup/UnzipArchive.h"
#include "core/session/WorkFolders.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/backup/WholeText.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"

#include <QApplication>

namespace kvr {

frmUnZip::frmUnZip(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmUnZip>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys.
    new ChildWindow(this, nullptr, Follow::Nothing);
    m_folder = backup::UnzipFolder();
    // The label breaks its lines at a line feed, not at a lone carriage return.
    m_ui->pnlBottext->setText(backup::UnzipInfoText(m_folder).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    keepWholeText(m_ui->pnlBottext);
    connect(m_ui->cmdImport__0, &QPushButton::clicked, this, [this] { cmdImport_Click(0); });
    connect(m_ui->cmdImport__1, &QPushButton::clicked, this, [this] { cmdImport_Click(1); });
}

frmUnZip::~frmUnZip() = default;

void frmUnZip::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_start.shown([this] { return GetZipFile(); });
}

bool frmUnZip::GetZipFile() {
    m_start.begin();
    FileDialogSpec spec;
    spec.title = QStringLiteral("UnZIP File");
    spec.folder = sessions::GetDirectories(m_ws.session(), 0);
    spec.filters = {QStringLiteral("ZIP files (*.zip)")};
    const QString chosen = prompt().openFile(spec);
    if (chosen.isEmpty()) return false;
    const QString shown = backup::CheckZipFileName(chosen);
    if (shown.isEmpty()) return false;
    // The full path is kept for unzipping. The label holds what CheckZipFileName returned, and
    // cmdImport_Click passes that text on too, so it must stay unaltered.
    m_zipPath = chosen;
    m_ui->lblFileName->setText(shown);
    keepWholeText(m_ui->lblFileName);
    // The window takes the size the file's name needs (the layouts learn of the new text at once); the
    // fitting centres it on its parent again at that size.
    m_ui->fraFileName->layout()->invalidate();
    layout()->invalidate();
    adjustSize();
    return true;
}

void frmUnZip::cmdImport_Click(int index) {
    if (index == 0) {
        // No is the default button, so Enter alone does not empty the folder.
        const MsgResult answer =
            MsgBox(QStringLiteral("This will delete everything in the ") + m_folder + QStringLiteral(" directory.") +
                       QStringLiteral("\r\r") + QStringLiteral("Do you still wish to continue?"),
                   mb::YesNo | mb::DefaultButton2);
        if (answer == MsgResult::Yes) {
            backup::ClearZipDirectory(m_folder);
            // Lets waiting repaints through before the long work but holds clicks and keys back,
            // so OK cannot run a second time.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const bool ok = backup::UnZIPFile(m_zipPath, m_ui->lblFileName->text(), m_folder);
            QApplication::restoreOverrideCursor();
            done(ok ? QDialog::Accepted : QDialog::Rejected);
            return;
        }
    }
    // Cancel and a No both end here, with nothing deleted.
    reject();
}

} // namespace kvr
