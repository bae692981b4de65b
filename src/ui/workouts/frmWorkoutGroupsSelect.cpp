/*
 * The dialog works on its own copy of the caller's list and draws it as a grid of tick boxes.
 * Mouse and keyboard both end in rowClicked, which changes the ticks in m_list and calls refresh
 * to rebuild the cells from it. The grid is thus only a picture of m_list, and no tick is ever
 * read back from its cells. List rows count from 1, grid rows from 0.
 */
#include "ui/workouts/frmWorkoutGroupsSelect.h"

#include "core/workouts/engine/GroupSelection.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/ControlArray.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/KeyHandling.h"
#include "ui_frmWorkoutGroupsSelect.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QTableWidget>

namespace kvr {

// The list is copied, so ticks made before a Cancel never reach the caller's array. Kind 6 changes
// only the wording; the rows are handled alike.
frmWorkoutGroupsSelect::frmWorkoutGroupsSelect(const XArrayObject& list, int kind, QWidget* parent)
    : QDialog(parent), m_ui(new Ui::frmWorkoutGroupsSelect), m_list(list) {
    m_ui->setupUi(this);
    nameArrays(this);
    QTableWidget* grid = m_ui->TDBGridGrp;
    if (kind == 6) {
        setWindowTitle(QStringLiteral("Select Subgroups"));
        grid->horizontalHeaderItem(2)->setText(QStringLiteral("Subgroup Name"));
    }
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(1, 60);
    QFont headFont = grid->horizontalHeader()->font();
    headFont.setBold(true);
    grid->horizontalHeader()->setFont(headFont);
    grid->horizontalHeader()->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    connect(grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        // The comparison is for Shift alone: with Ctrl and Shift held together the click counts as
        // a plain one.
        rowClicked(row, QApplication::keyboardModifiers() == Qt::ShiftModifier);
    });
    connect(m_ui->cmdSave__0, &QPushButton::clicked, this, [this] {
        m_accept = true;
        accept();
    });
    connect(m_ui->cmdSave__1, &QPushButton::clicked, this, [this] {
        m_accept = false;
        reject();
    });
    basDKUtil::LayoutButtonBar(*this);
    acceptOnEnter(m_ui->cmdSave__0);
    // Space on the current row ticks it as a click does, Shift+Space as a Shift+click.
    for (const bool shift : {false, true}) {
        // Two bindings are needed because the modifier is part of the key sequence; each passes
        // its own shift value on.
        const QKeyCombination key(shift ? Qt::ShiftModifier : Qt::NoModifier, Qt::Key_Space);
        keyRuns(grid, QKeySequence(key), [this, shift] {
            if (const int row = m_ui->TDBGridGrp->currentRow(); row >= 0) rowClicked(row, shift);
        });
    }
    installHelpKey(this);
    refresh();
}

frmWorkoutGroupsSelect::~frmWorkoutGroupsSelect() = default;

void frmWorkoutGroupsSelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The layout is brought up to date first, since the button bar is centred on the resulting
    // width.
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this); // centred on the dialog's width as shown
    basDKUtil::PositionForm(*this, 0.6f, 0.5f);
}

void frmWorkoutGroupsSelect::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    basDKUtil::LayoutButtonBar(*this);
}

// Rows start at 1, so the upper bound is also the count. An empty array is answered with 0 without
// asking for its bounds.
int frmWorkoutGroupsSelect::rowCount() const {
    return m_list.isEmpty() ? 0 : m_list.upperBound(XArray::Rows);
}

// Grid row 0 is list row 1. A row outside 1..rowCount is ignored. A plain click flips one tick;
// with Shift the range logic in CheckGroupRange decides which rows change.
void frmWorkoutGroupsSelect::rowClicked(int row, bool shift) {
    const int r = row + 1;
    if (r < 1 || r > rowCount()) return;
    if (shift)
        basDKUtil::CheckGroupRange(m_list, r);
    else
        m_list.setValue(r, 0, !m_list.value(r, 0).toBool());
    refresh();
}

// Every cell is made anew. The table owns the items and deletes the one it held when setItem puts
// another in its place, so nothing is freed here.
void frmWorkoutGroupsSelect::refresh() {
    const int rows = rowCount();
    m_ui->TDBGridGrp->setRowCount(rows);
    for (int r = 1; r <= rows; ++r) {
        const bool ticked = m_list.value(r, 0).toBool();
        const QColor back = ticked ? QColor(255, 255, 0) : QColor(255, 255, 255);
        const QString texts[3] = {ticked ? QStringLiteral("\u2611") : QStringLiteral("\u2610"),
                                  m_list.value(r, 1).toString(), m_list.value(r, 2).toString()};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setBackground(back);
            item->setForeground(QColor(0, 0, 0));
            // The tick and the code are centred; the name in column 2 keeps the default alignment.
            if (c < 2) item->setTextAlignment(Qt::AlignCenter);
            m_ui->TDBGridGrp->setItem(r - 1, c, item);
        }
    }
}

} // namespace kvr
