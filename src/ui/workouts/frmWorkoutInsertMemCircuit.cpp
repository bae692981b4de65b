/*
 * The upper grid lists the circuits, the lower one the lines of the highlighted circuit. Moving in
 * the upper grid runs titleRowChanged, which sets m_cirNo and has SetMemSets read the lines. Each
 * grid shows an array built from a list, m_titles or m_lines; array rows count from 1, list
 * entries from 0. Edits go to the database first, then SelectMemName or SelectMemLine reads
 * everything again and restores a row. Select ends the dialog with the cycles, and the caller
 * takes the result after Accept.
 */
#include "ui/workouts/frmWorkoutInsertMemCircuit.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutFormats.h"
#include "core/workouts/engine/WorkoutStartParams.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/MemorisedSetBar.h"
#include "ui/workouts/WorkoutGrids.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/workouts/frmWorkoutInsertMemCirName.h"
#include "ui/workouts/frmWorkoutLineAddEdit.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/DialogStart.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmWorkoutInsertMemCircuit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>

namespace kvr {

namespace {

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Each entry gives the heading, the array column, the width and the alignment. Array column 5,
// which holds the circuit's key, is not listed and so stays out of sight.
QList<GridColumn> titleColumns() {
    QList<GridColumn> c = {{QStringLiteral("Circuit Title"), 0, 2500, kLeft},
                           {QStringLiteral("Lines"), 1, 800, kCentre},
                           {QStringLiteral("1x Distance"), 2, 1200, kRight},
                           {QStringLiteral("Minutes"), 3, 1000, kRight},
                           {QString(), 4, 100, kCentre}};
    // The distances stand to the right, but their heading is centred like the column beside it.
    c[2].headingAlignment = kCentre;
    return c;
}

// Array columns 9 and 10 hold the raw interval and energy number of a line and have no entry here,
// so the grid does not show them.
QList<GridColumn> lineColumns() {
    return {{QStringLiteral("Line"), 0, 800, kCentre},        {QStringLiteral("Reps"), 1, 800, kRight},
            {QStringLiteral("Dist"), 2, 800, kRight},         {QStringLiteral("Interval"), 3, 800, kCentre},
            {QStringLiteral("Set Description"), 4, 3000, kLeft}, {QStringLiteral("Energy"), 5, 800, kCentre},
            {QStringLiteral("Type"), 6, 800, kCentre},        {QStringLiteral("Stroke"), 7, 800, kCentre},
            {QString(), 8, 100, kCentre}};
}

// The whole-number value of the cycles box: blanks ignored, at most three digits.
int cyclesOf(const QString& text) {
    // " 1 2" gives 12 and "1234" gives 123. A text without digits gives 0, since toInt of an empty
    // string is 0.
    QString digits;
    for (const QChar ch : text)
        if (ch.isDigit()) digits += ch;
    return digits.left(3).toInt();
}

} // namespace

frmWorkoutInsertMemCircuit::frmWorkoutInsertMemCircuit(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutInsertMemCircuit) {
    const MemorisedSetBar bar = makeMemorisedSetBar(
        this, [this] { Add(); }, [this] { Rename(); }, [this] { Delete(); });
    m_ui->setupUi(this);
    nameArrays(this);
    // The bar can be placed only after setupUi, which creates the vsETools widget that it goes by.
    placeMemorisedSetBar(bar, this, m_ui->vsETools);
    txtCycles = m_ui->txtCycles;
    fitBoxTo(txtCycles, QStringLiteral("999"));
    // Blanks are let through while typing; cyclesOf drops them when the value is read.
    txtCycles->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ 0-9]{0,3}")), txtCycles));

    TDBGridCirName = m_ui->TDBGridCirName;
    StyleWorkoutGrid(TDBGridCirName);
    // The model is given the address of m_titleArray, so the array must live as long as the model,
    // and changes to it show after reload() or dataChanged.
    m_titleModel = new XArrayTableModel(&m_titleArray, titleColumns(), this);
    TDBGridCirName->setModel(m_titleModel);

    // The line buttons and their keys.
    QPushButton* const buttons[] = {m_ui->cmdAddEdit__0, m_ui->cmdAddEdit__1, m_ui->cmdAddEdit__2, m_ui->cmdAddEdit__3};
    const char* keys[] = {"F2", "F5", "F6", "F7"};
    const std::function<void()> actions[] = {[this] { InsertMemLine(QStringLiteral("S")); },
                                             [this] { InsertMemLine(QStringLiteral("N")); },
                                             [this] { AddEditMemLine(); }, [this] { DeleteMemLine(); }};
    // The three arrays run in step: button 1, F5 and "insert note" all belong to index 1. A new
    // command needs an entry in each of them and a higher loop limit.
    for (int i = 0; i < 4; ++i) {
        connect(buttons[i], &QPushButton::clicked, this, actions[i]);
        keyRuns(this, QKeySequence(QString::fromLatin1(keys[i])), actions[i]);
    }

    TDBGridMem = m_ui->TDBGridMem;
    StyleWorkoutGrid(TDBGridMem);
    m_lineModel = new XArrayTableModel(&m_lineArray, lineColumns(), this);
    TDBGridMem->setModel(m_lineModel);

    connect(m_ui->cmdAccept, &QPushButton::clicked, this, &frmWorkoutInsertMemCircuit::Select);
    // Enter in Cycles (or in the list of circuits) selects the highlighted set.
    acceptOnEnter(m_ui->cmdAccept);
    connect(TDBGridCirName, &QTableView::doubleClicked, this, &frmWorkoutInsertMemCircuit::Select);
    connect(TDBGridMem, &QTableView::doubleClicked, this, &frmWorkoutInsertMemCircuit::AddEditMemLine);
    enterOnRow(TDBGridMem, [this] { AddEditMemLine(); });
    // Connected only after setModel, because setModel gives the view a new selection model and a
    // connection to the earlier one would be lost.
    connect(TDBGridCirName->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { titleRowChanged(); });
    installHelpKey(this);

    basDKUtil::StartParameters p;
    basDKUtil::gSetStartParmeters(m_ws.session(), p);
    // These defaults prefill the editor for a new set; notes and stored lines do not use them.
    m_defaults.reps = p.setReps;
    m_defaults.dist = p.setDistance;
    m_defaults.interval = p.setInterval;
    m_defaults.desc = p.setDescription;
    SetMemNames();
    setCurrentTitleRow(1);
    // Called by hand as well, because currentChanged is not sent when the row was current already,
    // and the lines must be loaded once in any case.
    titleRowChanged();
    // The width grows with the size the controls ask for, so that larger fonts do not cut them
    // off; the height is fixed.
    resize(std::max(twipsToPixels(9465), sizeHint().width()), twipsToPixels(7600));
    // The keyboard starts in the list of circuits, not on the tool bar.
    startsAt(TDBGridCirName);
}

frmWorkoutInsertMemCircuit::~frmWorkoutInsertMemCircuit() = default;

// CyclesForCircuit must be set by the caller before the show, as it is copied into the box here.
// An Accept from an earlier run is cleared.
void frmWorkoutInsertMemCircuit::showEvent(QShowEvent* event) {
    m_accept = false;
    txtCycles->setText(QString::number(CyclesForCircuit));
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
}

// Puts the class name before the method name for the error report and turns the body's result into
// a bool. Callers therefore see false both for an error and for a body that reports no success.
template <class Body> bool frmWorkoutInsertMemCircuit::guarded(const char* name, Body&& body) {
    return basErrors::guarded(
        QStringLiteral("frmWorkoutInsertMemCircuit.") + QString::fromLatin1(name), [&] { return bool(body()); },
        [] { return false; });
}

// ---- Titles ----

void frmWorkoutInsertMemCircuit::SetMemNames() {
    // If the list cannot be read it is emptied, and the grid then shows the same row as for no
    // circuits at all.
    if (!guarded("SetMemNames", [this] {
            m_titles = workouts::ListMemCircuits(m_ws.database());
            return true;
        }))
        m_titles.clear();
    // There is always at least one row, which carries the notice when no circuit exists. Code that
    // uses the current row must therefore look at m_titles first, not at the grid.
    const int rows = std::max<int>(1, int(m_titles.size()));
    m_titleArray.redim(1, rows, 0, 5);
    // Only row 1 needs blanks, for the notice; rows that belong to a circuit get all six columns
    // in the loop below.
    for (int c = 0; c <= 5; ++c)
        m_titleArray.setValue(1, c, QStringLiteral(" "));
    if (m_titles.empty()) m_titleArray.setValue(1, 0, QStringLiteral("No circuit titles have been created."));
    for (int i = 0; i < int(m_titles.size()); ++i) {
        const workouts::MemCircuit& t = m_titles[std::size_t(i)];
        m_titleArray.setValue(i + 1, 0, t.name.isEmpty() ? QStringLiteral(" ") : t.name);
        m_titleArray.setValue(i + 1, 1, QString::number(t.totLines));
        m_titleArray.setValue(i + 1, 2, basDKUtil::FormatThousands(t.totDist));
        m_titleArray.setValue(i + 1, 3, workouts::MinutesText(t.totSeconds));
        m_titleArray.setValue(i + 1, 4, QStringLiteral(" "));
        m_titleArray.setValue(i + 1, 5, QString::number(t.cirNo));
    }
    // Reloading the model can change the current row. The flag keeps titleRowChanged from reading
    // lines in the middle of it.
    m_loading = true;
    m_titleModel->reload();
    m_loading = false;
    LayOutWorkoutGrid(TDBGridCirName, m_titleModel->columns());
}

// Returns a row counted from 1, and 1 also when nothing is current. The matching entry of m_titles
// is one lower.
int frmWorkoutInsertMemCircuit::currentTitleRow() const {
    const int row = TDBGridCirName->currentIndex().row();
    return row < 0 ? 1 : row + 1;
}

void frmWorkoutInsertMemCircuit::setCurrentTitleRow(int row) {
    TDBGridCirName->setCurrentIndex(m_titleModel->index(row - 1, 0));
}

// On the notice row m_cirNo becomes 0, the sign for "no circuit" that the line commands test. Each
// change of circuit puts the cursor on its first line.
void frmWorkoutInsertMemCircuit::titleRowChanged() {
    if (m_loading) return;
    const int r = currentTitleRow();
    m_cirNo = r <= int(m_titles.size()) && !m_titles.empty() ? m_titles[std::size_t(r - 1)].cirNo : 0;
    SetMemSets();
    setCurrentLineRow(1);
}

// Reads the titles again and looks the circuit up by key, since a new or renamed title may have
// moved in the list. A key that is not found, such as 0, leads to row 1.
void frmWorkoutInsertMemCircuit::SelectMemName(qint64 cirNo) {
    SetMemNames();
    int row = 1;
    for (int i = 0; i < int(m_titles.size()); ++i)
        if (m_titles[std::size_t(i)].cirNo == cirNo) row = i + 1;
    setCurrentTitleRow(row);
    titleRowChanged();
}

// Without circuits there is nothing to return, so the dialog ends as rejected. Otherwise the
// cycles are stored before accept(), ready for the caller.
void frmWorkoutInsertMemCircuit::Select() {
    if (m_titles.empty()) {
        m_accept = false;
        reject();
        return;
    }
    m_cyclesNew = cyclesOf(txtCycles->text());
    m_accept = true;
    accept();
}

// An empty title ends the command without a message. The key of the new circuit is kept so that it
// can be highlighted afterwards.
void frmWorkoutInsertMemCircuit::Add() {
    frmWorkoutInsertMemCirName name(this);
    name.exec();
    if (!name.Accept()) return;
    const QString title = frmWorkoutInsertMemCirName::NewName();
    if (title.isEmpty()) return;
    qint64 cirNo = 0;
    // The assignment sits inside the guarded body, and only a key above 0 counts as success.
    if (!guarded("Add", [&] { return (cirNo = workouts::AddMemCircuit(m_ws.database(), title)) > 0; })) return;
    SelectMemName(cirNo);
}

void frmWorkoutInsertMemCircuit::Rename() {
    if (m_titles.empty()) return;
    // A copy, because SelectMemName replaces m_titles while the key is still in use.
    const workouts::MemCircuit t = m_titles[std::size_t(currentTitleRow() - 1)];
    // The name dialog shows the stored name, so the present title must be put there before it
    // opens.
    frmWorkoutInsertMemCirName::setCirName(t.name.isEmpty() ? QStringLiteral(" ") : t.name);
    frmWorkoutInsertMemCirName name(this);
    name.exec();
    if (!name.Accept()) return;
    const QString title = frmWorkoutInsertMemCirName::NewName();
    if (!guarded("Rename", [&] { return workouts::RenameMemCircuit(m_ws.database(), t.cirNo, title); })) return;
    SelectMemName(t.cirNo);
}

void frmWorkoutInsertMemCircuit::Delete() {
    if (m_titles.empty()) return;
    if (MsgBox(QStringLiteral("Delete highlighted name and its circuit sets ?"), mb::YesNo | mb::DefaultButton2) !=
        MsgResult::Yes)
        return;
    const int r = currentTitleRow();
    const int n = int(m_titles.size());
    const qint64 cirNo = m_titles[std::size_t(r - 1)].cirNo;
    if (!guarded("Delete", [&] { return workouts::DeleteMemCircuit(m_ws.database(), cirNo); })) return;
    // m_titles still holds the list from before the deletion. Of three circuits, deleting row 2
    // goes on to entry 2, the third; deleting row 3 goes back to entry 1, the second. If it was
    // the only one, the key is 0.
    const qint64 next = r < n ? m_titles[std::size_t(r)].cirNo : r >= 2 ? m_titles[std::size_t(r - 2)].cirNo : 0;
    SelectMemName(next);
}

// ---- Lines ----

void frmWorkoutInsertMemCircuit::SetMemSets() {
    // Cleared first, so a failed read or a missing circuit shows an empty list and not the lines
    // of the circuit before.
    m_lines.clear();
    workouts::MemCircuit totals;
    if (m_cirNo > 0)
        guarded("SetMemSets", [&] {
            m_lines = workouts::ReadMemCircuitLines(m_ws.database(), m_cirNo);
            // Loading the lines also works out and stores the circuit's totals. As every line edit
            // ends in this method, the totals follow each change.
            totals = workouts::StoreMemCircuitTotals(m_ws.database(), m_cirNo);
            return true;
        });
    const int n = int(m_lines.size());
    // Three lines need four rows, the last for "End"; an empty circuit needs one row for its
    // notice.
    m_lineArray.redim(1, n == 0 ? 1 : n + 1, 0, 10);
    for (int r = 1; r <= std::max(1, n + 1); ++r)
        for (int c = 0; c <= 10; ++c)
            if (r <= 1 || n > 0) m_lineArray.setValue(r, c, QStringLiteral(" "));
    if (n == 0) m_lineArray.setValue(1, 4, QStringLiteral("No lines have been added."));
    const Session& s = m_ws.session();
    for (int i = 0; i < n; ++i) {
        const workouts::MemSet& l = m_lines[std::size_t(i)];
        const int r = i + 1;
        // Numbers outside 0 to 9 count as 0, both for the abbreviation shown and for the value
        // kept in column 10.
        const int energy = l.energyNo >= 0 && l.energyNo <= 9 ? l.energyNo : 0;
        m_lineArray.setValue(r, 0, QString::number(r));
        // Zero repetitions show as a blank, and so do a zero distance and interval, which keeps
        // notes free of figures.
        m_lineArray.setValue(r, 1, l.reps > 0 ? QString::number(l.reps) : QStringLiteral(" "));
        m_lineArray.setValue(r, 2, l.dist > 0 ? QString::number(l.dist) : QStringLiteral(" "));
        m_lineArray.setValue(r, 3, l.interval > 0
                                       ? basDKUtil::FormatInterval(l.interval).rightJustified(5, QLatin1Char('0')).right(5)
                                       : QStringLiteral(" "));
        m_lineArray.setValue(r, 4, l.desc.isEmpty() ? QStringLiteral(" ") : l.desc);
        m_lineArray.setValue(r, 5, EnergyAbbrOf(s, energy));
        m_lineArray.setValue(r, 6, l.setType);
        m_lineArray.setValue(r, 7, l.category);
        // The raw interval is kept beside its display text, from which the number could not be
        // read directly.
        m_lineArray.setValue(r, 9, QString::number(l.interval));
        m_lineArray.setValue(r, 10, QString::number(energy));
    }
    if (n > 0) {
        // The end row has the next free number. Inserting in front of it therefore appends, with
        // no special case.
        m_lineArray.setValue(n + 1, 0, QString::number(n + 1));
        m_lineArray.setValue(n + 1, 4, QStringLiteral("End"));
    }
    m_lineModel->reload();
    LayOutWorkoutGrid(TDBGridMem, m_lineModel->columns());
    // The title's row shows the totals just stored.
    for (int i = 0; i < int(m_titles.size()); ++i)
        if (m_titles[std::size_t(i)].cirNo == m_cirNo && m_cirNo > 0) {
            m_titles[std::size_t(i)].totLines = totals.totLines;
            m_titles[std::size_t(i)].totDist = totals.totDist;
            m_titles[std::size_t(i)].totSeconds = totals.totSeconds;
            m_titleArray.setValue(i + 1, 1, QString::number(totals.totLines));
            m_titleArray.setValue(i + 1, 2, basDKUtil::FormatThousands(totals.totDist));
            m_titleArray.setValue(i + 1, 3, workouts::MinutesText(totals.totSeconds));
            // Only the three changed cells are announced. A full reload could move the current row
            // and start the line loading again.
            emit m_titleModel->dataChanged(m_titleModel->index(i, 1), m_titleModel->index(i, 3));
        }
}

int frmWorkoutInsertMemCircuit::currentLineRow() const {
    const int row = TDBGridMem->currentIndex().row();
    return row < 0 ? 1 : row + 1;
}

void frmWorkoutInsertMemCircuit::setCurrentLineRow(int row) {
    TDBGridMem->setCurrentIndex(m_lineModel->index(row - 1, 0));
}

// Looks for the number shown in column 0. The end row has one too, so it can be chosen as well; if
// no row matches, no row is set here.
void frmWorkoutInsertMemCircuit::SelectMemLine(int lineNo) {
    SetMemSets();
    const int rows = m_lineArray.count(XArray::Rows);
    for (int r = 1; r <= rows; ++r)
        if (m_lineArray.value(r, 0).toString().trimmed().toInt() == lineNo) {
            setCurrentLineRow(r);
            return;
        }
}

// Returns false on Cancel and then leaves "out" untouched. Callers pass the same object as v and
// out, which works because v is read into the editor before out is written.
bool frmWorkoutInsertMemCircuit::runEditor(const QString& lineType, const QString& caption,
                                           const workouts::LineValues& v, workouts::LineValues& out) {
    frmWorkoutLineAddEdit editor(m_ws, this);
    LoadLineEditor(editor, lineType, v.desc, v.reps, v.dist, v.interval, 0, 0, v.energyNo, v.workAbbr, v.strokeAbbr,
                   QStringLiteral("C"));
    editor.CaptionText = caption;
    editor.exec();
    if (!editor.Accept()) return false;
    out = editor.values;
    if (lineType == QLatin1String("N")) {
        // A note keeps only its text. It is saved first, because the next step resets all values,
        // including any figures the editor returned.
        const QString text = out.desc;
        out = workouts::LineValues{};
        out.desc = text;
    }
    return true;
}

// The new line goes in front of the current one. On the notice row column 0 is blank, so k is 0
// and the circuit gets its first line.
void frmWorkoutInsertMemCircuit::InsertMemLine(const QString& lineType) {
    if (m_titles.empty() || m_cirNo < 1) return;
    const int k = m_lineArray.value(currentLineRow(), 0).toString().trimmed().toInt();
    workouts::LineValues v = m_defaults;
    const bool note = lineType == QLatin1String("N");
    if (note) v = workouts::LineValues{};
    if (!runEditor(note ? QStringLiteral("N") : QStringLiteral("S"),
                   (note ? QStringLiteral("Add Note in front of Line %1") : QStringLiteral("Add Set in front of Line %1")).arg(k), v, v))
        return;
    int placed = 0;
    if (!guarded("InsertMemLine", [&] {
            return (placed = workouts::InsertMemCircuitLine(m_ws.database(), m_cirNo, k,
                                                            workouts::MemSetFromValues(v))) > 0;
        }))
        return;
    // The cursor stays on the line it was on, which has moved down by one: inserting at 3 selects
    // 4. After the first line of an empty circuit, row 2 is the end row, ready for the next
    // insert.
    SelectMemLine(std::max(k, 1) + 1);
}

// One command for three cases. On the end row it inserts a set, on the notice row (k is 0) it adds
// the first line from the defaults, and on rows 1 to n it edits the stored line.
void frmWorkoutInsertMemCircuit::AddEditMemLine() {
    if (m_titles.empty() || m_cirNo < 1) return;
    const int r = currentLineRow();
    const int k = m_lineArray.value(r, 0).toString().trimmed().toInt();
    const int n = int(m_lines.size());
    if (k != 0 && k == n + 1) {
        InsertMemLine(QStringLiteral("S"));
        return;
    }
    workouts::LineValues v = m_defaults;
    QString type = QStringLiteral("S"), caption = QStringLiteral("Add Line 1");
    if (k > 0 && k <= n) {
        // The stored values, not the display text: the interval stays the stored seconds.
        const workouts::MemSet& l = m_lines[std::size_t(k - 1)];
        v = workouts::ValuesOfMemSet(l);
        // The stored line decides between note and set, so an edit cannot turn one into the other.
        if (l.isNote()) {
            type = QStringLiteral("N");
            caption = QStringLiteral("Edit Note on Line %1").arg(k);
        } else {
            caption = QStringLiteral("Edit Line %1").arg(k);
        }
    }
    if (!runEditor(type, caption, v, v)) return;
    const workouts::MemSet values = workouts::MemSetFromValues(v);
    if (!guarded("AddEditMemLine", [&] {
            // Only the notice row gets here with k below 1; the end row has already gone to
            // InsertMemLine.
            if (k < 1) return workouts::InsertMemCircuitLine(m_ws.database(), m_cirNo, 0, values) > 0;
            return workouts::EditMemCircuitLine(m_ws.database(), m_cirNo, k, values);
        }))
        return;
    // Editing leaves the numbers as they are, so the same line is selected; a first line is number
    // 1.
    SelectMemLine(std::max(k, 1));
}

// The last row is never a stored line: it is either the end row or the notice, and neither can be
// deleted.
void frmWorkoutInsertMemCircuit::DeleteMemLine() {
    if (m_titles.empty() || m_cirNo < 1) return;
    const int r = currentLineRow();
    const int k = m_lineArray.value(r, 0).toString().trimmed().toInt();
    if (r == m_lineArray.count(XArray::Rows) || k == 0) return;
    // A deleted line cannot be brought back: ask first.
    if (MsgBox(QStringLiteral("Delete Line %1 ?").arg(k), mb::YesNo | mb::Question | mb::DefaultButton2) !=
        MsgResult::Yes)
        return;
    if (!guarded("DeleteMemLine", [&] { return workouts::DeleteMemCircuitLine(m_ws.database(), m_cirNo, k); }))
        return;
    SelectMemLine(k);
}

} // namespace kvr
