#include "ui/app/frmDirectories.h"

#include "core/session/Workspace.h"

#include "core/session/FavoriteFolders.h"
#include "core/app/Session.h"
#include "ui/widgets/ChildWindow.h"
#include "platform/prompt/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

namespace {

QString indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// A folder path as the window shows and stores it: native separators, no trailing separator.
QString folderText(const QString& path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

} // namespace

frmDirectories::frmDirectories(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmDirectories"));
    setWindowTitle(QStringLiteral("Favorite Directories"));
    setModal(true);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);

    m_lblInfo = new QLabel(this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);

    // The folder to set: chosen with the folder chooser, shown as its path.
    m_Dir1 = new QLineEdit(this);
    m_Dir1->setObjectName(QStringLiteral("Dir1"));
    m_Dir1->setReadOnly(true);
    m_cmdBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    m_cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    m_cmdBrowse->setAutoDefault(false);
    connect(m_cmdBrowse, &QPushButton::clicked, this, &frmDirectories::cmdBrowse_Click);
    auto* folderRow = new QHBoxLayout;
    auto* dirLabel = new QLabel(QStringLiteral("Directory:"), this);
    dirLabel->setBuddy(m_Dir1);
    folderRow->addWidget(dirLabel);
    folderRow->addWidget(m_Dir1, 1);
    folderRow->addWidget(m_cmdBrowse);

    auto* areas = new QGridLayout;
    for (int i = 0; i < basUtil::kFavoriteFolderAreas; ++i) {
        auto* frame = new QGroupBox(basUtil::FavoriteFolderCaption(i), this);
        frame->setObjectName(indexed("SSFrame1", i));
        m_cmdDirectory[i] = new QPushButton(QStringLiteral("Set Directory"), frame);
        m_cmdDirectory[i]->setObjectName(indexed("cmdDirectory", i));
        m_cmdDirectory[i]->setAutoDefault(false);
        connect(m_cmdDirectory[i], &QPushButton::clicked, this, [this, i] { cmdDirectory_Click(i); });
        m_lblDirectory[i] = new QLabel(frame);
        m_lblDirectory[i]->setObjectName(indexed("lblDirectory", i));
        m_lblDirectory[i]->setFrameShape(QFrame::Panel);
        m_lblDirectory[i]->setFrameShadow(QFrame::Sunken);
        m_lblDirectory[i]->setMinimumWidth(m_lblDirectory[i]->fontMetrics().averageCharWidth() * 40);
        auto* frameLayout = new QHBoxLayout(frame);
        frameLayout->addWidget(m_cmdDirectory[i]);
        frameLayout->addWidget(m_lblDirectory[i], 1);
        areas->addWidget(frame, i / 2, i % 2);
    }

    m_cmdClose = new QPushButton(QStringLiteral("Close"), this);
    m_cmdClose->setObjectName(QStringLiteral("cmdCalc(1)"));
    m_cmdClose->setAutoDefault(false);
    connect(m_cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdClose);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lblInfo);
    layout->addLayout(folderRow);
    layout->addLayout(areas);
    layout->addLayout(buttons);

    m_lblInfo->setText(QStringLiteral("First select the drive and directory. ") +
                       QStringLiteral("Then, use 'Set Directory' buttons to set the Favorite Directory for each "
                                      "area.  You can set them all to the same directory."));
    // The chooser starts in the data folder, else in the process's current folder.
    const QString dataDir = m_ws.session().gDataDir;
    m_Dir1->setText(folderText(!dataDir.isEmpty() && QFileInfo(dataDir).isDir() ? dataDir : QDir::currentPath()));
    LoadFields();
}

bool frmDirectories::LoadFields() {
    const std::optional<QStringList> folders = basUtil::LoadFavoriteFolders(m_ws.session());
    if (!folders) return false;
    for (int i = 0; i < basUtil::kFavoriteFolderAreas; ++i) m_lblDirectory[i]->setText(folders->value(i));
    return true;
}

void frmDirectories::cmdBrowse_Click() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Select Directory");
    spec.folder = m_Dir1->text();
    const QString chosen = prompt().chooseFolder(spec);
    if (!chosen.isEmpty()) m_Dir1->setText(folderText(chosen));
}

void frmDirectories::cmdDirectory_Click(int index) {
    const QString path = m_Dir1->text();
    if (basUtil::SetFavoriteFolder(m_ws.session(), index, path)) m_lblDirectory[index]->setText(path);
}

} // namespace kvr
