/*
 * One window serves three exports, told apart by forBest and forProof, which must be set before it
 * is shown because Activate reads them to fill the lists and hide unused controls. settings()
 * turns the controls into one record, and both the caption and the export are built from it, so
 * they follow the same choices. Hidden controls keep their values, so settings() tests the kind
 * before using several of them.
 */
#include "ui/interchange/frmExpRes.h"

#include "ui_frmExpRes.h"

#include "core/services/Workspace.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"
#include "ui/widgets/DialogKeys.h"

namespace kvr {

namespace {
const QStringList kCourseNames = {QStringLiteral("Yards"), QStringLiteral("SCM"), QStringLiteral("LCM")};
const QStringList kCourseLetters = {QStringLiteral("Y"), QStringLiteral("S"), QStringLiteral("L")};
} // namespace

frmExpRes::frmExpRes(Workspace& ws, QWidget* parent) : ExportWindow(ws, parent), m_ui(std::make_unique<Ui::frmExpRes>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    bindForm(*m_ui, [this] { ExportResults(); });
    connect(m_ui->chkSince, &QCheckBox::toggled, m_ui->SSDateSince, &QWidget::setEnabled);
    connect(m_ui->ComboArray__3, &QComboBox::currentIndexChanged, this, &frmExpRes::courseChosen);
    // toggled fires only when the tick changes, so the date box needs its starting state set here.
    m_ui->SSDateSince->setEnabled(false);
}

frmExpRes::~frmExpRes() = default;

bool frmExpRes::Activate() {
    if (!startExport(basExp::ExportKind::Results)) return false;
    setWindowTitle(forProof ? QStringLiteral("Export Proof of Time")
                            : forBest ? QStringLiteral("Export Best Times") : QStringLiteral("Export Results"));

    // Meets: "All Meets", then the meets newest first (goal meets left out).
    m_ui->cboMeets->clear();
    m_ui->cboMeets->addItem(QStringLiteral("All Meets"));
    m_meets = basExp::GetMeetsForResults(m_ws.database());
    for (const basExp::MeetChoice& meet : m_meets)
        m_ui->cboMeets->addItem(basExp::MeetChoiceText(meet));
    m_ui->cboMeets->setCurrentIndex(basExp::IndexOfMeet(m_meets, m_ws.currentMeet()) + 1);

    // Keeps courseChosen from running on a half-filled list; it is called once below, when the
    // choices are in place.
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
    // The keyboard starts in the first choice shown.
    startsAt(!forBest ? static_cast<QWidget*>(m_ui->cboMeets)
             : !forProof ? static_cast<QWidget*>(m_ui->ComboArray__3)
                         : static_cast<QWidget*>(m_ui->Dir1));
    m_ui->chkSplits->setVisible(!forProof);
    courseChosen();
    // The window takes back the rows this kind does not show, so that no gaps open between the others.
    closeUpOverHidden(this);
    return true;
}

basExp::ResultsExportSettings frmExpRes::settings() const {
    basExp::ResultsExportSettings s;
    s.forBest = forBest;
    s.forProof = forProof;
    const int meetLine = m_ui->cboMeets->currentIndex();
    s.meet = !forBest && meetLine >= 1 && meetLine <= m_meets.size() ? m_meets[meetLine - 1].meet : 0;
    const int course = m_ui->ComboArray__3->currentIndex();
    if (forBest) s.bestCourse = kCourseLetters.value(course, QStringLiteral("Y"));
    else s.courseIndex = qMax(course, 0);
    s.useSince = forBest && m_ui->chkSince->isChecked() && m_ui->SSDateSince->hasDate();
    s.since = m_ui->SSDateSince->date();
    s.allAthletes = m_ui->chkAllAthletes->isChecked();
    s.athlete = m_ws.currentSwimmer();
    s.splits = !forProof && m_ui->chkSplits->isChecked();
    s.folder = exportFolder();
    s.userName = m_ws.session().gUserName; // the OV3 header carries the installation's user name
    return s;
}

void frmExpRes::courseChosen() {
    m_ui->lblBest->setText(basExp::BestTimesCaption(settings()));
}

void frmExpRes::ExportResults() {
    if (!m_ws.isOpen()) return;
    // The choices are read once before the run, and the meet made current afterwards comes from
    // this same copy.
    basExp::ResultsExportSettings s = settings();
    runExport([&](std::function<void(int)> progress) {
        s.progress = std::move(progress);
        return basExp::ExportResults(m_ws.database(), m_ws.session(), s);
    });
    // The results export makes the chosen meet current (none for "All Meets").
    if (!forBest) m_ws.setCurrentMeet(s.meet);
}

} // namespace kvr
