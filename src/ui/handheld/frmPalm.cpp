/*
 * Gathers the choices for a handheld export, runs it and reports the outcome. The course governs
 * both meet lists: choosing one reloads them through CSCboCourse_Click, which fills each visible
 * list along with a parallel list of meet ids. OK turns the controls into an ExportChoices by way
 * of choices(), which looks the ids up by row, and hands it to RunExport with a text callback and
 * a WaitPanel for progress. A visible list and its id list must therefore change together and keep
 * the same order.
 */
#include "ui/handheld/frmPalm.h"

#include "ui_frmPalm.h"

#include "core/app/basErrors.h"
#include "core/handheld/HandheldFolders.h"
#include "core/results/Ranking.h"
#include "core/services/Workspace.h"
#include "platform/db/Database.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"

#include <QApplication>
#include <QDir>
#include <QListWidgetItem>

namespace kvr {

namespace {

// The run's progress panel on the window's flood bar.
class WaitPanel : public ProgressPanel {
public:
    explicit WaitPanel(QProgressBar* bar) : m_bar(bar) {}
    void setVisible(bool visible) override { m_bar->setVisible(visible); }
    // Runs the event loop so that the bar redraws while the export holds the thread. User input
    // gets through here too, so OKButton_Click keeps OK disabled during the run.
    void setFloodPercent(int percent) override {
        m_bar->setValue(percent);
        QApplication::processEvents();
    }

private:
    QProgressBar* m_bar;
};

} // namespace

frmPalm::frmPalm(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(std::make_unique<Ui::frmPalm>()) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys.
    new ChildWindow(this, nullptr, Follow::Nothing);
    connect(m_ui->OKButton, &QPushButton::clicked, this, &frmPalm::OKButton_Click);
    connect(m_ui->CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Every change of the selection, by mouse or by keyboard, is held to the five meets.
    connect(m_ui->lstMeets->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) { lstMeets_Click(selected); });
    // Tab goes through the controls in the order the window lists them: whom, course, result meets,
    // entry meet, since date, then the buttons.
    QWidget* order[] = {m_ui->optAthlete__0, m_ui->optAthlete__1, m_ui->CSCboCourse, m_ui->lstMeets, m_ui->cboMeets,
                        m_ui->chkSince,      m_ui->SSDateSince,   m_ui->OKButton,    m_ui->CancelButton};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    ShowInfo();
    const Session& s = m_ws.session();
    // "Include just the Active Swimmer" is the swimmer current when the window opened.
    m_athlete = m_ws.currentSwimmer();
    // Courses count from 1, so gCourses[0] is skipped. A session list of three items supplies
    // courses 1 and 2, and the third falls back to LCM.
    for (int i = 1; i <= 3; ++i)
        m_ui->CSCboCourse->addItem(i < s.gCourses.size() ? s.gCourses[i]
                                                         : QStringList{"", "Yards", "SCM", "LCM"}[i]);
    // The match ignores case; a favourite that is not in the list gives -1, and the first course
    // is taken.
    const int fav = m_ui->CSCboCourse->findText(s.gFavCourse, Qt::MatchFixedString);
    m_ui->CSCboCourse->setCurrentIndex(fav >= 0 ? fav : 0);
    // Connected once the course is set, so the direct call below is the one load of the meets at
    // opening.
    connect(m_ui->CSCboCourse, &QComboBox::currentIndexChanged, this, &frmPalm::CSCboCourse_Click);
    CSCboCourse_Click();
    startsAt(m_ui->lstMeets);
}

frmPalm::~frmPalm() = default;

QString frmPalm::StagingFolder() { return handheld::ExportFolder(); }

void frmPalm::ShowInfo() {
    m_ui->SSPanelInfo->setText(
        QStringLiteral("For each swimmer, Export to Quellin will always export their best times") +
        QStringLiteral(" and their administrative information.  But, it also allows you to select results for up to 5 separate meets and ") +
        QStringLiteral(" the entries for one meet.  All the meets must be for the same course."));
}

// The first letter is the code: Yards gives Y, SCM gives S and LCM gives L.
QString frmPalm::courseCode() const { return m_ui->CSCboCourse->currentText().left(1); }

// Adds one id for each line, so row i of lstMeets belongs to ResultMeetIds[i]. With no database
// open both stay empty and 0 is returned.
int frmPalm::LoadResultMeets(const QString& course) {
    m_ui->lstMeets->clear();
    ResultMeetIds.clear();
    if (!m_ws.isOpen()) return 0;
    for (const handheld::ListedMeet& m : handheld::LoadResultMeets(m_ws.database(), course)) {
        m_ui->lstMeets->addItem(m.text);
        ResultMeetIds << m.meet;
    }
    return int(ResultMeetIds.size());
}

// False covers three cases: no open database, a failed read (reported here, not passed on) and no
// meet with entries. cboMeets is then left as it was, and CSCboCourse_Click empties and disables
// it.
bool frmPalm::GetMeetsWithEntries(const QString& course) {
    if (!m_ws.isOpen()) return false;
    QList<handheld::ListedMeet> meets;
    try {
        meets = handheld::GetMeetsWithEntries(m_ws.database(), course);
    } catch (const std::exception& e) {
        MsgBox(basErrors::toError(e).description(), mb::OKOnly);
        return false;
    }
    if (meets.isEmpty()) return false;
    m_ui->cboMeets->clear();
    m_entryMeetIds.clear();
    // The blank first item means no entry meet. It has no id, so item 3 belongs to
    // m_entryMeetIds[2].
    m_ui->cboMeets->addItem(QString());
    for (const handheld::ListedMeet& m : meets) {
        m_ui->cboMeets->addItem(m.text);
        m_entryMeetIds << m.meet;
    }
    m_ui->cboMeets->setCurrentIndex(0);
    return true;
}

void frmPalm::CSCboCourse_Click() {
    try {
        LoadResultMeets(courseCode());
        if (!GetMeetsWithEntries(courseCode())) {
            m_ui->cboMeets->clear();
            m_entryMeetIds.clear();
            m_ui->cboMeets->setEnabled(false);
        } else {
            m_ui->cboMeets->setEnabled(true);
        }
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalm.CSCboCourse_Click"), basErrors::toError(e), false);
    }
}

void frmPalm::lstMeets_Click(const QItemSelection& selected) {
    // The signal gives just the newly selected items, so a range is undone as a whole: with three
    // meets chosen, adding four drops all four. The deselection below calls this method again, and
    // that call returns here because the count is back within the limit.
    if (m_ui->lstMeets->selectedItems().size() <= handheld::kMaxResultMeets) return;
    // What was just selected is undone before the message, so no sixth meet is ever chosen.
    m_ui->lstMeets->selectionModel()->select(selected, QItemSelectionModel::Deselect);
    MsgBox(QStringLiteral("You can only select 5 Meets for export."), mb::OKOnly);
}

handheld::ExportChoices frmPalm::choices() const {
    handheld::ExportChoices c;
    c.course = courseCode();
    // Only the current swimmer: with none current, a key that matches no swimmer.
    if (m_ui->optAthlete__0->isChecked()) c.athlete = m_athlete != 0 ? m_athlete : -1;
    for (int i = 0; i < m_ui->lstMeets->count() && c.resultMeets.size() < handheld::kMaxResultMeets; ++i)
        if (m_ui->lstMeets->item(i)->isSelected()) c.resultMeets << ResultMeetIds.value(i);
    c.sinceMode = m_ui->chkSince->isChecked() && m_ui->SSDateSince->hasDate();
    c.since = m_ui->SSDateSince->date();
    const int entry = m_ui->cboMeets->currentIndex();
    // The blank item (0) and an emptied combo (-1) both give 0.
    c.entryMeet = entry >= 1 ? m_entryMeetIds.value(entry - 1) : 0;
    c.useLeadOff = m_ws.session().gUseLeadOff;
    return c;
}

void frmPalm::OKButton_Click() {
    if (!m_ws.isOpen()) return;
    // Taken before the run, so changes made in the window while events are processed do not affect
    // it.
    const handheld::ExportChoices c = choices();
    m_ui->OKButton->setEnabled(false);
    WaitPanel wait(m_ui->SSPWait);
    handheld::ExportOutcome outcome;
    bool ran = false;
    try {
        outcome = handheld::RunExport(m_ws.database(), m_ws.session(), c, StagingFolder(), [this](const QString& text) {
            m_ui->SSPInfo->setText(text);
            m_ui->SSPInfo->setVisible(true);
            m_ui->SSPInfo->repaint();
            QApplication::processEvents();
        }, &wait);
        ran = true;
    } catch (const std::exception& e) {
        basErrors::HandleAtExit(QStringLiteral("frmPalm.OKButton_Click"), basErrors::toError(e), false);
    }
    // Reached after success and failure alike, so the window can be used again; the summary is
    // skipped when the run threw.
    m_ui->SSPInfo->setVisible(false);
    m_ui->SSPWait->setVisible(false);
    m_ui->OKButton->setEnabled(true);
    if (!ran) return;
    for (const QString& failure : outcome.failures) MsgBox(failure, mb::OKOnly);
    MsgBox(handheld::ExportSummary(outcome), mb::OKOnly, QStringLiteral("Brenlow Export"));
    m_ui->CancelButton->setText(QStringLiteral("Close"));
}

} // namespace kvr
