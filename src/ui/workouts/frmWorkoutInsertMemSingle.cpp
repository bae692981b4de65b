/*
 * Lists the memorised single sets in a sortable grid, changes them through the line editor and
 * hands back the one selected. m_sets is the working copy of the database list, and its order is
 * the grid's: array row r, counted from 1, shows m_sets[r - 1]. SetMemSets reads the list,
 * SortMemSets orders it, and both rebuild the array behind the model through fillArray. Add, Edit
 * and Delete write to the database, then read, sort and call makeCurrent again, because rows move
 * and only the set number still identifies a set.
 */
#include "ui/workouts/frmWorkoutInsertMemSingle.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/DialogStart.h"
#include "ui/workouts/MemorisedSetBar.h"
#include "ui/workouts/WorkoutGrids.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/workouts/frmWorkoutLineAddEdit.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmWorkoutInsertMemSingle.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace kvr {

namespace {

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// The second value of each entry is the array column written by fillArray, so the two must change
// together. Array columns 8 to 14 have no entry here and stay out of the grid.
QList<GridColumn> memColumns() {
    QList<GridColumn> c = {
        {QStringLiteral("Reps"), 0, 800, kRight},      {QStringLiteral("Dist"), 1, 800, kRight},
        {QStringLiteral("Interval"), 2, 800, kCentre}, {QStringLiteral("Set Description"), 3, 3000, kLeft},
        {QStringLiteral("Energy"), 4, 800, kCentre},   {QStringLiteral("Type"), 5, 800, kCentre},
        {QStringLiteral("Stroke"), 6, 800, kCentre},   {QString(), 7, 100, kCentre},
    };
    c[0].headingAlignment = kCentre;
    c[1].headingAlignment = kCentre;
    return c;
}

} // namespace

frmWorkoutInsertMemSingle::frmWorkoutInsertMemSingle(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutInsertMemSingle) {
    const MemorisedSetBar bar = makeMemorisedSetBar(
        this, [this] { Add(); }, [this] { Edit(); }, [this] { Delete(); });
    m_ui->setupUi(this);
    placeMemorisedSetBar(bar, this, m_ui->vsETools);

    TDBGridMem = m_ui->TDBGridMem;
    StyleWorkoutGrid(TDBGridMem);
    // The model is given the address of m_array, so fillArray changes that member in place and
    // then calls reload.
    m_model = new SortHeadingModel(&m_array, memColumns(), this);
    TDBGridMem->setModel(m_model);
    TDBGridMem->horizontalHeader()->setSectionsClickable(true);

    connect(m_ui->cmdAccept, &QPushButton::clicked, this, &frmWorkoutInsertMemSingle::Select);
    // Enter in the list selects the set, as a double click does.
    acceptOnEnter(m_ui->cmdAccept);
    connect(TDBGridMem, &QTableView::doubleClicked, this, &frmWorkoutInsertMemSingle::Select);
    connect(TDBGridMem->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &frmWorkoutInsertMemSingle::SortMemSets);
    // The first five headings sort; Ctrl+1 to Ctrl+5 do so too.
    sortsByKeys(TDBGridMem, 5);
    installHelpKey(this);

    basDKUtil::StartParameters p;
    basDKUtil::gSetStartParmeters(m_ws.session(), p);
    // A new set starts with the session's reps, distance, interval and description; the other
    // fields of m_defaults keep their initial values.
    m_defaults.reps = p.setReps;
    m_defaults.dist = p.setDistance;
    m_defaults.interval = p.setInterval;
    m_defaults.desc = p.setDescription;
    // The grid and the model must exist by now, since both calls end up in fillArray. The first
    // sort is by column 4, Energy.
    SetMemSets();
    SortMemSets(m_sortColumn);
    m_firstActivation = false;
    resize(std::max(twipsToPixels(9465), sizeHint().width()), twipsToPixels(6000));
    // The keyboard starts in the list of sets, not on the tool bar.
    startsAt(TDBGridMem);
}

frmWorkoutInsertMemSingle::~frmWorkoutInsertMemSingle() = default;

void frmWorkoutInsertMemSingle::showEvent(QShowEvent* event) {
    // Cleared at each showing, so a dialog shown again and cancelled does not report the earlier
    // selection. The list is not read again here.
    m_accept = false;
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
}

void frmWorkoutInsertMemSingle::SetMemSets() {
    basErrors::guarded(
        QStringLiteral("frmWorkoutInsertMemSingle.SetMemSets"),
        [this] {
            m_sets = workouts::ListMemSets(m_ws.database());
            return true;
        },
        [this] {
            // After a failed read the list is empty, not out of date, and fillArray shows its
            // placeholder row.
            m_sets.clear();
            return false;
        });
    fillArray();
}

void frmWorkoutInsertMemSingle::fillArray() {
    const Session& s = m_ws.session();
    // Row 1 exists even without sets and then holds the message and set number 0. currentRow also
    // answers 1 in that case, so code that indexes m_sets has to test for an empty list first.
    const int rows = std::max<int>(1, int(m_sets.size()));
    m_array.redim(1, rows, 0, 14);
    for (int c = 0; c <= 14; ++c)
        m_array.setValue(1, c, QStringLiteral(" "));
    if (m_sets.empty()) {
        m_array.setValue(1, 3, QStringLiteral("No sets have been created."));
        m_array.setValue(1, 8, QStringLiteral("0"));
    }
    for (int i = 0; i < int(m_sets.size()); ++i) {
        const workouts::MemSet& m = m_sets[std::size_t(i)];
        const int r = i + 1;
        m_array.setValue(r, 0, QString::number(m.reps));
        m_array.setValue(r, 1, QString::number(m.dist));
        // Pads to five characters and keeps the last five: a text of 1:30 becomes 01:30.
        m_array.setValue(r, 2, basDKUtil::FormatInterval(m.interval).rightJustified(5, QLatin1Char('0')).right(5));
        m_array.setValue(r, 3, m.desc.isEmpty() ? QStringLiteral(" ") : m.desc);
        m_array.setValue(r, 4, EnergyAbbrOf(s, m.energyNo));
        m_array.setValue(r, 5, m.setType);
        m_array.setValue(r, 6, m.category);
        m_array.setValue(r, 7, QStringLiteral(" "));
        m_array.setValue(r, 8, QString::number(m.setNo));
        m_array.setValue(r, 9, QString::number(m.energyNo >= 0 && m.energyNo <= 9 ? m.energyNo : 0));
        // The sort keys go to columns 10 to 14 with the first two swapped: key 0 (reps) lands in
        // 11 and key 1 (distance) in 10, while keys 2, 3 and 4 go to 12, 13 and 14.
        for (int c = 0; c < 5; ++c)
            m_array.setValue(r, 10 + (c == 0 ? 1 : c == 1 ? 0 : c), workouts::MemSetSortKey(m, c));
    }
    m_model->reload();
    LayOutWorkoutGrid(TDBGridMem, m_model->columns());
}

// Headings 5 to 7 do not sort, so a click on them ends at the first test. The sort is stable: Dist
// followed by Energy leaves sets of equal energy in order of distance, until the list is next read
// from the database.
void frmWorkoutInsertMemSingle::SortMemSets(int column) {
    if (column < 0 || column > 4) return;
    // The highlighted set is remembered by number before the order changes, so the highlight
    // follows the set and not the row.
    const qint64 current = m_sets.empty() ? 0 : m_sets[std::size_t(currentRow() - 1)].setNo;
    // Sorted by the key text, so the intervals stay the stored seconds.
    std::stable_sort(m_sets.begin(), m_sets.end(), [column](const workouts::MemSet& a, const workouts::MemSet& b) {
        return workouts::MemSetSortKey(a, column) < workouts::MemSetSortKey(b, column);
    });
    m_sortColumn = column;
    fillArray();
    m_model->setSortColumn(column);
    makeCurrent(current);
}

int frmWorkoutInsertMemSingle::currentRow() const {
    const int row = TDBGridMem->currentIndex().row();
    return row < 0 || row >= int(m_sets.size()) ? 1 : row + 1;
}

void frmWorkoutInsertMemSingle::setCurrentRow(int row) { TDBGridMem->setCurrentIndex(m_model->index(row - 1, 0)); }

// A number that is not in the list, such as 0 after a failed Add, falls back to row 1.
void frmWorkoutInsertMemSingle::makeCurrent(qint64 setNo) {
    for (int i = 0; i < int(m_sets.size()); ++i)
        if (m_sets[std::size_t(i)].setNo == setNo) {
            setCurrentRow(i + 1);
            return;
        }
    setCurrentRow(1);
}

void frmWorkoutInsertMemSingle::Select() {
    if (m_sets.empty()) {
        m_accept = false;
        reject();
        return;
    }
    // A copy, so the result does not depend on m_sets afterwards. An energy number outside 0 to 9
    // is handed over as 0, matching column 9 of the array.
    m_selected = m_sets[std::size_t(currentRow() - 1)];
    if (m_selected.energyNo < 0 || m_selected.energyNo > 9) m_selected.energyNo = 0;
    m_accept = true;
    accept();
}

// Writes out only when the editor was accepted, so a cancel leaves the caller's values alone. The
// two zeros are the circuit line and circuit repeats, which a single set does not have.
bool frmWorkoutInsertMemSingle::runEditor(const QString& caption, const workouts::LineValues& v,
                                          workouts::LineValues& out) {
    frmWorkoutLineAddEdit editor(m_ws, this);
    LoadLineEditor(editor, QStringLiteral("S"), v.desc, v.reps, v.dist, v.interval, 0, 0, v.energyNo, v.workAbbr,
                   v.strokeAbbr, QStringLiteral("S"));
    editor.CaptionText = caption;
    editor.exec();
    if (!editor.Accept()) return false;
    out = editor.values;
    return true;
}

void frmWorkoutInsertMemSingle::Add() {
    workouts::LineValues v = m_defaults;
    if (!runEditor(QStringLiteral("Add Single Set to Memorized List"), m_defaults, v)) return;
    qint64 setNo = 0;
    basErrors::guarded(
        QStringLiteral("frmWorkoutInsertMemSingle.Add"),
        [&] {
            setNo = workouts::AddMemSet(m_ws.database(), workouts::MemSetFromValues(v));
            return true;
        },
        [] { return false; });
    // Runs even when the insert failed; setNo is then still 0 and the first row becomes current.
    SetMemSets();
    SortMemSets(m_sortColumn);
    makeCurrent(setNo);
}

void frmWorkoutInsertMemSingle::Edit() {
    if (m_sets.empty()) return;
    // Has to be a copy: SetMemSets replaces the contents of m_sets before m.setNo is used for the
    // last time.
    const workouts::MemSet m = m_sets[std::size_t(currentRow() - 1)];
    workouts::LineValues v;
    if (!runEditor(QStringLiteral("Edit Memorized Single Set"), workouts::ValuesOfMemSet(m), v)) return;
    const bool done = basErrors::guarded(
        QStringLiteral("frmWorkoutInsertMemSingle.Edit"),
        [&] { return workouts::UpdateMemSet(m_ws.database(), m.setNo, workouts::MemSetFromValues(v)); },
        [] { return false; });
    if (!done) return;
    SetMemSets();
    SortMemSets(m_sortColumn);
    makeCurrent(m.setNo);
}

void frmWorkoutInsertMemSingle::Delete() {
    if (m_sets.empty()) return;
    if (MsgBox(QStringLiteral("Delete highlighted set ?"), mb::YesNo | mb::DefaultButton2) != MsgResult::Yes) return;
    const int r = currentRow();
    const int n = int(m_sets.size());
    const qint64 setNo = m_sets[std::size_t(r - 1)].setNo;
    // Picks the neighbour to highlight before the row goes. With five sets, deleting row 3 moves
    // to the set of row 4, and deleting row 5 to that of row 4; deleting the only set gives 0.
    const qint64 next = r < n ? m_sets[std::size_t(r)].setNo : r >= 2 ? m_sets[std::size_t(r - 2)].setNo : 0;
    const bool done = basErrors::guarded(
        QStringLiteral("frmWorkoutInsertMemSingle.Delete"),
        [&] { return workouts::DeleteMemSet(m_ws.database(), setNo); }, [] { return false; });
    if (!done) return;
    SetMemSets();
    SortMemSets(m_sortColumn);
    makeCurrent(next);
}

} // namespace kvr
