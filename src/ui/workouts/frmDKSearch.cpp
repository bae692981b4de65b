/*
 * Asks for a workout date and keeps it only when OK finds it valid. WkDate is the date offered on
 * showing; ok stores the answer in m_newDate and sets m_accept. A cancelled window leaves m_accept
 * false.
 */
#include "ui/workouts/frmDKSearch.h"

#include "core/workouts/engine/WorkoutFormats.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui_frmDKSearch.h"

#include <QLineEdit>
#include <QPushButton>

namespace kvr {

frmDKSearch::frmDKSearch(QWidget* parent) : QDialog(parent), m_ui(new Ui::frmDKSearch) {
    m_ui->setupUi(this);
    SSDateWkOut = m_ui->SSDateWkOut;
    // Limits the box to the workout dates, which the check in ok relies on.
    SSDateWkOut->setRange(basDKUtil::kFirstWorkoutDate, basDKUtil::kLastWorkoutDate);
    connect(m_ui->cmdOK, &QPushButton::clicked, this, &frmDKSearch::ok);
    connect(m_ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SSDateWkOut->lineEdit(), &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    installHelpKey(this);
}

frmDKSearch::~frmDKSearch() = default;

void frmDKSearch::showEvent(QShowEvent* event) {
    // Cleared on each showing, so an earlier OK does not count for a later Cancel.
    m_accept = false;
    // Without a valid WkDate the box keeps what it holds.
    if (WkDate.isValid()) SSDateWkOut->setDate(WkDate);
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.3f, 0.5f);
}

void frmDKSearch::ok() {
    // A date that is no date is said so; the window stays open with the keyboard in the box.
    if (!basDKUtil::WorkoutDateRead(SSDateWkOut)) return;
    // Both members are set before accept closes the window, so they are ready when the opener
    // continues.
    m_newDate = SSDateWkOut->date();
    m_accept = true;
    accept();
}

} // namespace kvr
