#include "ui/workouts/frmWorkoutGroupsSelect.h"

#include "core/workouts/engine/GroupSelection.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/ControlArray.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kvr {

frmWorkoutGroupsSelect::frmWorkoutGroupsSelect(const XArrayObject& list, int kind, QWidget* parent)
    : QDialog(parent), m_list(list) {
    setObjectName(QStringLiteral("frmWorkoutGroupsSelect"));
    setWindowTitle(kind == 6 ? QStringLiteral("Select Subgroups") : QStringLiteral("Select Groups"));
    setModal(true);

    TDBGridGrp = new QTableWidget(this);
    TDBGridGrp->setObjectName(QStringLiteral("TDBGridGrp"));
    TDBGridGrp->setColumnCount(3);
    TDBGridGrp->setHorizontalHeaderLabels(
        {QStringLiteral("Sel"), QStringLiteral("Code"),
         kind == 6 ? QStringLiteral("Subgroup Name") : QStringLiteral("Group Name")});
    TDBGridGrp->verticalHeader()->hide();
    TDBGridGrp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGridGrp->setSelectionMode(QAbstractItemView::NoSelection);
    TDBGridGrp->setColumnWidth(0, 40);
    TDBGridGrp->setColumnWidth(1, 60);
    TDBGridGrp->horizontalHeader()->setStretchLastSection(true);
    QFont headFont = TDBGridGrp->horizontalHeader()->font();
    headFont.setBold(true);
    TDBGridGrp->horizontalHeader()->setFont(headFont);
    TDBGridGrp->horizontalHeader()->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));
    connect(TDBGridGrp, &QTableWidget::cellClicked, this, [this](int row, int) {
        rowClicked(row, QApplication::keyboardModifiers() == Qt::ShiftModifier);
    });

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(arrayName(QStringLiteral("cmdSave"), 0));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(arrayName(QStringLiteral("cmdSave"), 1));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_accept = true;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_accept = false;
        reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TDBGridGrp);
    layout->addLayout(buttons);
    resize(340, 360);
    installHelpKey(this);
    refresh();
}

int frmWorkoutGroupsSelect::rowCount() const {
    return m_list.isEmpty() ? 0 : m_list.upperBound(XArray::Rows);
}

void frmWorkoutGroupsSelect::rowClicked(int row, bool shift) {
    const int r = row + 1;
    if (r < 1 || r > rowCount()) return;
    if (shift)
        basDKUtil::CheckGroupRange(m_list, r);
    else
        m_list.setValue(r, 0, !m_list.value(r, 0).toBool());
    refresh();
}

void frmWorkoutGroupsSelect::refresh() {
    const int rows = rowCount();
    TDBGridGrp->setRowCount(rows);
    for (int r = 1; r <= rows; ++r) {
        const bool ticked = m_list.value(r, 0).toBool();
        const QColor back = ticked ? QColor(255, 255, 0) : QColor(255, 255, 255);
        const QString texts[3] = {ticked ? QStringLiteral("\u2611") : QStringLiteral("\u2610"),
                                  m_list.value(r, 1).toString(), m_list.value(r, 2).toString()};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            item->setBackground(back);
            item->setForeground(QColor(0, 0, 0));
            if (c < 2) item->setTextAlignment(Qt::AlignCenter);
            TDBGridGrp->setItem(r - 1, c, item);
        }
    }
}

} // namespace kvr
