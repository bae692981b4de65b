#include "ui/interchange/frmExpRes.h"

#include "ui_frmExpRes.h"

#include "core/app/AppPaths.h"
#include "core/session/WorkFolders.h"
#include "core/session/Workspace.h"
#include "platform/db/Database.h"
#include "platform/db/RowSet.h"
#include "ui/widgets/ChildWindow.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>

namespace kvr {

namespace {
const QStringList kCourseNames = {QStringLiteral("Yards"), QStringLiteral("SCM"), QStringLiteral("LCM")};
const QStringList kCourseLetters = {QStringLiteral("Y"), QStringLiteral("S"), QStringLiteral("L")};
} // namespace

frmExpRes::frmExpRes(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmExpRes>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &frmExpRes::ExportResults);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->cmdBrowse, &QPushButton::clicked, this, &frmExpRes::chooseFolder);
    connect(m_ui->chkSince, &QCheckBox::toggled, m_ui->SSDateSince, &QWidget::setEnabled);
    connect(m_ui->ComboArray__3, &QComboBox::currentIndexChanged, this, &frmExpRes::courseChosen);
    m_ui->SSDateSince->setEnabled(false);
}

frmExpRes::~frmExpRes() = default;

void frmExpRes::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_activated) return;
    m_activated = true;
    if (!Activate()) QTimer::singleShot(0, this, &QDialog::reject);
}

bool frmExpRes::Activate() {
    if (!m_ws.isOpen()) return false;
    db::Database& database = m_ws.database();
    basExp::ExportTeam team;
    if (!basExp::LoadTeamInfo(database, team)) return false;
    m_ui->lblCode->setText(team.TCode);
    m_ui->lblName->setText(team.tName);
    m_ui->lblLSC->setText(team.LSC);
    if (database.scalar(QStringLiteral("SELECT COUNT(*) FROM RESULT")).toInt() == 0) {
        MsgBox(QStringLiteral("No results available."));
        return false;
    }
    setWindowTitle(forProof ? QStringLiteral("Export Proof of Time")
                            : forBest ? QStringLiteral("Export Best Times") : QStringLiteral("Export Results"));
    QString folder = basUtil::GetDirectories(m_ws.session(), 1);
    if (folder.isEmpty()) folder = AppPaths::dataFolder();
    m_ui->Dir1->setText(folder);

    // Meets: "All Meets", then the meets newest first (goal meets left out).
    m_ui->cboMeets->clear();
    m_meetIds = {0};
    m_ui->cboMeets->addItem(QStringLiteral("All Meets"));
    db::RowSet r = database.openRowSet(QStringLiteral(
        "SELECT Meet, MName, Start FROM MEET WHERE COALESCE(Type, '') <> 'G' ORDER BY Start DESC"));
    int current = 0;
    for (; !r.eof(); r.moveNext()) {
        if (r.value(0).toInt() == m_ws.currentMeet()) current = m_meetIds.size();
        m_meetIds << r.value(0).toInt();
        m_ui->cboMeets->addItem(QLocale().toString(r.value(2).toDate(), QLocale::ShortFormat) + QLatin1Char(' ') +
                                r.value(1).toString().left(29));
    }
    m_ui->cboMeets->setCurrentIndex(current);

    const QSignalBlocker block(m_ui->ComboArray__3);
    m_ui->ComboArray__3->clear();
    if (!forBest) m_ui->ComboArray__3->addItem(QString());
    m_ui->ComboArray__3->addItems(kCourseNames);
    m_ui->ComboArray__3->setCurrentIndex(0);

    // What each kind shows.
    m_ui->LabelArray__5->setVisible(!forBest);
    m_ui->cboMeets->setVisible(!forBest);
    m_ui->LabelArray__6->setVisible(forBest);
    m_ui->chkSince->setVisible(forBest);
    m_ui->SSDateSince->setVisible(forBest);
    m_ui->lblBest->setVisible(forBest);
    m_ui->lblCombo__0->setVisible(!forProof);
    m_ui->ComboArray__3->setVisible(!forProof);
    m_ui->chkSplits->setVisible(!forProof);
    courseChosen();
    return true;
}

basExp::ResultsExportSettings frmExpRes::settings() const {
    basExp::ResultsExportSettings s;
    s.forBest = forBest;
    s.forProof = forProof;
    const int meetLine = m_ui->cboMeets->currentIndex();
    s.meet = !forBest && meetLine >= 0 && meetLine < m_meetIds.size() ? m_meetIds[meetLine] : 0;
    const int course = m_ui->ComboArray__3->currentIndex();
    if (forBest) s.bestCourse = kCourseLetters.value(course, QStringLiteral("Y"));
    else s.courseIndex = qMax(course, 0);
    s.useSince = forBest && m_ui->chkSince->isChecked() && m_ui->SSDateSince->hasDate();
    s.since = m_ui->SSDateSince->date();
    s.allAthletes = m_ui->chkAllAthletes->isChecked();
    s.splits = !forProof && m_ui->chkSplits->isChecked();
    s.folder = m_ui->Dir1->text().trimmed();
    s.userName = m_ws.session().gUserName; // the OV3 header carries the installation's user name
    return s;
}

void frmExpRes::courseChosen() {
    m_ui->lblBest->setText(basExp::BestTimesCaption(settings()));
}

void frmExpRes::chooseFolder() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Export to Directory:");
    spec.folder = m_ui->Dir1->text();
    const QString folder = prompt().chooseFolder(spec);
    if (!folder.isEmpty()) m_ui->Dir1->setText(folder);
}

void frmExpRes::ExportResults() {
    if (!m_ws.isOpen()) return;
    basExp::ResultsExportSettings s = settings();
    s.progress = [this](int percent) {
        m_ui->SSPExp->setValue(percent);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_ui->SSPExp->setValue(0);
    m_ui->SSPExp->setVisible(true);
    const basExp::ExportOutcome out = basExp::ExportResults(m_ws.database(), m_ws.session(), s);
    m_ui->SSPExp->setVisible(false);
    // The results export makes the chosen meet current (none for "All Meets").
    if (!forBest) m_ws.setCurrentMeet(s.meet);
    if (out.ok) m_lastArchive = out.archivePath;
}

} // namespace kvr
