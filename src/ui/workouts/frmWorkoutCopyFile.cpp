#include "ui/workouts/frmWorkoutCopyFile.h"

#include "core/app/AppPaths.h"
#include "core/app/basErrors.h"
#include "core/session/WorkFolders.h"
#include "core/session/Workspace.h"
#include "core/workouts/editor/WorkoutMaintenance.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ButtonPair.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

frmWorkoutCopyFile::frmWorkoutCopyFile(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutCopyFile"));
    setWindowTitle(QStringLiteral("Copy File"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    Dir1 = new QLineEdit(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setMinimumWidth(320);
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    row->addWidget(Dir1);
    row->addWidget(browse);
    layout->addLayout(row);
    browse->setAutoDefault(false);
    const ButtonPair buttons = makeButtonPair(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"),
                                              QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    layout->addLayout(buttonRow(buttons, true));
    connect(browse, &QPushButton::clicked, this, &frmWorkoutCopyFile::browse);
    connect(buttons.ok, &QPushButton::clicked, this, &frmWorkoutCopyFile::ok);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

void frmWorkoutCopyFile::showEvent(QShowEvent* event) {
    m_accept = false;
    // The export folder of the options, else the data folder when it exists.
    QString start = basUtil::GetDirectories(m_ws.session(), 1);
    if (start.isEmpty() && QDir(AppPaths::dataFolder()).exists()) start = AppPaths::dataFolder();
    if (!start.isEmpty() && Dir1->text().isEmpty()) setFolder(start);
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
}

void frmWorkoutCopyFile::setFolder(const QString& folder) { Dir1->setText(folder); }
QString frmWorkoutCopyFile::folder() const { return Dir1->text().trimmed(); }

void frmWorkoutCopyFile::browse() {
    FileDialogSpec spec;
    spec.title = windowTitle();
    spec.folder = folder();
    const QString chosen = prompt().chooseFolder(spec);
    if (chosen.isEmpty()) return;
    if (!basUtil::CheckDiskInDrive(chosen)) {
        MsgBox(QStringLiteral("Failed to access ") + chosen + QStringLiteral(".  Quiting."));
        reject();
        return;
    }
    setFolder(chosen);
}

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

frmWorkoutPurge::frmWorkoutPurge(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutPurge"));
    setWindowTitle(QStringLiteral("Purge Workouts"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Delete all workouts"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    const ButtonPair buttons = makeButtonPair(this, QStringLiteral("cmdPurge"), QStringLiteral("&OK"),
                                              QStringLiteral("cmdExit"), QStringLiteral("&Close"));
    layout->addLayout(buttonRow(buttons, false));
    connect(buttons.ok, &QPushButton::clicked, this, &frmWorkoutPurge::purge);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
    setMinimumWidth(260);
}

void frmWorkoutPurge::purge() {
    if (MsgBox(QStringLiteral("Are you sure you want to delete ALL workouts ?\r\rThis action is NOT reversible.\r\r"
                              "Perform a backup first if in doubt."),
               mb::YesNo) != MsgResult::Yes)
        return;
    bool notes = false;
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
