#include "ui/app/frmDirectories.h"

#include "core/services/Workspace.h"

#include "core/session/FavoriteFolders.h"
#include "core/app/Session.h"
#include "ui/widgets/ChildWindow.h"
#include "platform/prompt/Prompt.h"

#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmDirectories.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace kvr {

namespace {

// A folder path as the window shows and stores it: native separators, no trailing separator.
QString folderText(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

} // namespace

frmDirectories::frmDirectories(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmDirectories) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);

    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmDirectories::cmdBrowse_Click);
    m_cmdDirectory = {m_ui->cmdDirectory__0, m_ui->cmdDirectory__1, m_ui->cmdDirectory__2, m_ui->cmdDirectory__3};
    m_lblDirectory = {m_ui->lblDirectory__0, m_ui->lblDirectory__1, m_ui->lblDirectory__2, m_ui->lblDirectory__3};
    for (int i = 0; i < sessions::kFavoriteFolderAreas; ++i) {
        connect(m_cmdDirectory[i], &QPushButton::clicked, this, [this, i] { cmdDirectory_Click(i); });
    }
    connect(m_ui->cmdCalc__1, &QPushButton::clicked, this, &QDialog::reject);
    // Each "Set Directory" stores its folder at once and Close has no default: Enter on a button presses
    // it; the keyboard starts in the folder box, where Enter goes on to the first "Set Directory".
    startsAt(m_ui->Dir1);
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        keyRuns(m_ui->Dir1, QKeySequence(key), [this] { m_cmdDirectory[0]->setFocus(Qt::TabFocusReason); });

    // The chooser starts in the data folder, else in the process's current folder.
    const QString dataDir = m_ws.session().gDataDir;
    m_ui->Dir1->setText(folderText(!dataDir.isEmpty() && QFileInfo(dataDir).isDir() ? dataDir : QDir::currentPath()));
    LoadFields();
}

frmDirectories::~frmDirectories() = default;

bool frmDirectories::LoadFields() {
    const std::optional<QStringList> folders = sessions::LoadFavoriteFolders(m_ws.session());
    if (!folders) return false;
    for (int i = 0; i < sessions::kFavoriteFolderAreas; ++i) m_lblDirectory[i]->setPath(folders->value(i));
    return true;
}

void frmDirectories::cmdBrowse_Click() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Select Directory");
    spec.folder = m_ui->Dir1->text();
    const QString chosen = prompt().chooseFolder(spec);
    if (!chosen.isEmpty()) m_ui->Dir1->setText(folderText(chosen));
}

void frmDirectories::cmdDirectory_Click(int index) {
    const QString path = m_ui->Dir1->text();
    if (sessions::SetFavoriteFolder(m_ws.session(), index, path)) m_lblDirectory[index]->setPath(path);
}

} // namespace kvr
