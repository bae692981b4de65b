#include "ui/interchange/frmExpEnt.h"

#include "ui_frmExpEnt.h"

#include "core/app/AppPaths.h"
#include "core/session/WorkFolders.h"
#include "core/session/Workspace.h"
#include "platform/db/Database.h"
#include "ui/widgets/ChildWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

namespace kvr {

frmExpEnt::frmExpEnt(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmExpEnt>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &frmExpEnt::ExportEntries);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmExpEnt::chooseFolder);
    connect(m_ui->cboMeets, &QComboBox::currentIndexChanged, this, &frmExpEnt::cboMeets_Click);
}

frmExpEnt::~frmExpEnt() = default;

void frmExpEnt::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_activated) return;
    m_activated = true;
    if (!Activate()) QTimer::singleShot(0, this, &QDialog::reject);
}

bool frmExpEnt::Activate() {
    if (!m_ws.isOpen()) return false;
    db::Database& database = m_ws.database();
    basExp::ExportTeam team;
    if (!basExp::LoadTeamInfo(database, team)) return false;
    m_ui->lblCode->setText(team.TCode);
    m_ui->lblName->setText(team.tName);
    m_ui->lblLSC->setText(team.LSC);
    if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM ENTRY")).toInt() == 0) {
        MsgBox(QStringLiteral("No entries available."));
        return false;
    }
    m_meets = basExp::GetMeetsWithEntries(database);
    if (m_meets.isEmpty()) {
        MsgBox(QStringLiteral("No Meets with Entries are available."));
        return false;
    }
    QString folder = basUtil::GetDirectories(m_ws.session(), 1);
    if (folder.isEmpty()) folder = AppPaths::dataFolder();
    m_ui->Dir1->setText(folder);
    const QSignalBlocker block(m_ui->cboMeets);
    m_ui->cboMeets->clear();
    int current = 0;
    for (int i = 0; i < m_meets.size(); ++i) {
        m_ui->cboMeets->addItem(QLocale().toString(m_meets[i].start, QLocale::ShortFormat) + QLatin1Char(' ') +
                                m_meets[i].name.left(29));
        if (m_meets[i].meet == m_ws.currentMeet() && current == 0) current = i;
    }
    m_ui->cboMeets->setCurrentIndex(current);
    cboMeets_Click();
    return true;
}

qint32 frmExpEnt::selectedMeet() const {
    const int i = m_ui->cboMeets->currentIndex();
    return i >= 0 && i < m_meets.size() ? m_meets[i].meet : 0;
}

void frmExpEnt::cboMeets_Click() {
    const int i = m_ui->cboMeets->currentIndex();
    if (i < 0 || i >= m_meets.size()) return;
    // A meet of one course's times only ("YO") exports unconverted times.
    const bool oneCourse = m_meets[i].course.size() >= 2;
    m_ui->chkActual->setChecked(oneCourse);
    m_ui->chkActual->setEnabled(!oneCourse);
}

void frmExpEnt::chooseFolder() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Export to Directory:");
    spec.folder = m_ui->Dir1->text();
    const QString folder = prompt().chooseFolder(spec);
    if (!folder.isEmpty()) m_ui->Dir1->setText(folder);
}

void frmExpEnt::ExportEntries() {
    if (!m_ws.isOpen()) return;
    basExp::EntriesExportSettings s;
    s.meet = selectedMeet();
    s.actualTimes = m_ui->chkActual->isChecked();
    s.folder = m_ui->Dir1->text().trimmed();
    s.userName = m_ws.session().gUserName; // the OV3 header carries the installation's user name
    s.progress = [this](int percent) {
        m_ui->SSPExp->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_ui->SSPExp->setValue(0);
    m_ui->SSPExp->setVisible(true);
    const basExp::ExportOutcome out = basExp::ExportEntries(m_ws.database(), m_ws.session(), s);
    m_ui->SSPExp->setVisible(false);
    if (out.ok) m_lastArchive = out.archivePath;
}

} // namespace kvr
