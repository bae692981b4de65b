/*
 * Lists alternative sets as repeats, distance and interval, and hands the chosen one back to the
 * caller. setSets fills the array behind the grid and keeps the source list; Select takes the
 * numbers from that list by row, rounds the interval as the radio buttons say and accepts the
 * dialog. Accept, NewReps and NewInterval carry the outcome once the dialog has ended. done stores
 * the rounding choice in the start parameters that the constructor loaded.
 */
#include "ui/workouts/frmWorkoutPermutations.h"

#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/grid/Twips.h"
#include "platform/grid/XArrayTableModel.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/ToolButtons.h"
#include "ui/workouts/WorkoutGrids.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui_frmWorkoutPermutations.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolBar>

namespace kvr {

namespace {
// The grid describes array columns 0 to 2. Columns 3 and 4, filled in setSets with the bare
// repeats and interval, have no entry here and so are not shown.
QList<GridColumn> permColumns() {
    return {{QStringLiteral("#"), 0, 800, Qt::AlignCenter},
            {QStringLiteral("Set"), 1, 1700, Qt::AlignLeft | Qt::AlignVCenter},
            {QString(), 2, 100}};
}
} // namespace

frmWorkoutPermutations::frmWorkoutPermutations(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutPermutations) {
    QToolBar* tools = makeToolButtons(this, {{6, QStringLiteral("Exit"), QStringLiteral("Exit this Form"),
                                              QStyle::SP_DialogCloseButton, [this] { reject(); }}});
    m_ui->setupUi(this);
    nameArrays(this);
    m_ui->top->insertWidget(0, tools);
    optRounding[0] = m_ui->optRounding__0;
    optRounding[1] = m_ui->optRounding__1;
    optRounding[2] = m_ui->optRounding__2;
    TDBGridPerm = MakeWorkoutGrid(this, QStringLiteral("TDBGridPerm"));
    // The model is given the address of m_array, so setSets changes the array in place and then
    // calls reload.
    m_model = new XArrayTableModel(&m_array, permColumns(), this);
    TDBGridPerm->setModel(m_model);
    m_ui->layout->addWidget(TDBGridPerm, 1);
    connect(m_ui->cmdAccept, &QPushButton::clicked, this, &frmWorkoutPermutations::Select);
    connect(TDBGridPerm, &QTableView::doubleClicked, this, &frmWorkoutPermutations::Select);
    // The keyboard starts in the list, not on the tool bar; Enter there selects, as a double click does.
    acceptOnEnter(m_ui->cmdAccept);
    startsAt(TDBGridPerm);
    installHelpKey(this);

    basDKUtil::LoadStartParams(m_ws.session(), m_params);
    // Entry 11 holds the rounding choice. A number outside 0 to 2 would index past optRounding, so
    // it leaves the buttons as the form set them.
    const int choice = int(basDKUtil::SliceValue(m_params.value(11)));
    if (choice >= 0 && choice <= 2) optRounding[choice]->setChecked(true);
    resize(twipsToPixels(3600), twipsToPixels(4800));
    basDKUtil::PositionForm(*this, 0.7f, 0.1f);
}

frmWorkoutPermutations::~frmWorkoutPermutations() = default;

void frmWorkoutPermutations::setSets(const std::vector<workouts::Permutation>& sets, qint32 dist, int startRow) {
    m_sets = sets;
    if (sets.empty()) {
        m_array = XArray();
    } else {
        // Array rows count from 1 while sets counts from 0, so sets[0] goes to row 1 and is
        // labelled "1".
        m_array.redim(1, int(sets.size()), 0, 4);
        for (int i = 0; i < int(sets.size()); ++i) {
            const workouts::Permutation& p = sets[std::size_t(i)];
            m_array.setValue(i + 1, 0, QString::number(i + 1));
            m_array.setValue(i + 1, 1, QStringLiteral("%1 x %2 on %3").arg(p.reps).arg(dist).arg(basDKUtil::FormatInterval(p.interval)));
            m_array.setValue(i + 1, 2, QStringLiteral(" "));
            m_array.setValue(i + 1, 3, QString::number(p.reps));
            m_array.setValue(i + 1, 4, QString::number(p.interval));
        }
    }
    m_model->reload();
    LayOutWorkoutGrid(TDBGridPerm, permColumns());
    // startRow counts from 1 and the model from 0: 3 selects model row 2, while 0 or less selects
    // the first row.
    TDBGridPerm->setCurrentIndex(m_model->index((startRow > 0 ? startRow : 1) - 1, 0));
}

// With three sets, grid rows 0 to 2 give 1 to 3. No current cell, or a row beyond m_sets, gives 0.
int frmWorkoutPermutations::currentRow() const {
    const int row = TDBGridPerm->currentIndex().row();
    return row < 0 || row >= int(m_sets.size()) ? 0 : row + 1;
}

void frmWorkoutPermutations::SaveRoundingSetting() {
    const int choice = optRounding[1]->isChecked() ? 1 : optRounding[2]->isChecked() ? 2 : 0;
    // An unchanged choice is not saved again, but an empty entry is filled in even when it
    // compares equal.
    if (int(basDKUtil::SliceValue(m_params.value(11))) == choice && !m_params.value(11).isEmpty()) return;
    // A short list is extended before entry 11 is assigned. The current size is also the index of
    // the next entry, so each one added takes the default of its own position.
    while (m_params.size() < basDKUtil::kStartParamCount)
        m_params << basDKUtil::StartParamDefaults().value(m_params.size());
    m_params[11] = QString::number(choice);
    basDKUtil::SaveStartParams(m_ws.session(), m_params);
}

void frmWorkoutPermutations::Select() {
    const int row = currentRow();
    if (row < 1) return; // nothing to take from an empty list
    const int choice = optRounding[1]->isChecked() ? 1 : optRounding[2]->isChecked() ? 2 : 0;
    m_newReps = m_sets[std::size_t(row - 1)].reps;
    m_newInterval = workouts::RoundInterval(m_sets[std::size_t(row - 1)].interval, choice);
    // This is set before accept, which runs done; done leaves it standing only for an accepted
    // result.
    m_accept = true;
    accept();
}

// QDialog sends both accept and reject through here, so no button needs its own save. Clearing
// m_accept keeps an earlier acceptance from lingering if the same window is shown again and
// dismissed.
void frmWorkoutPermutations::done(int result) {
    // Every way out keeps the rounding choice.
    SaveRoundingSetting();
    if (result != QDialog::Accepted) m_accept = false;
    QDialog::done(result);
}

} // namespace kvr
