#include "ui/workouts/frmDKSearch.h"

#include "platform/help/HelpKey.h"
#include "ui/widgets/DateBox.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

frmDKSearch::frmDKSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDKSearch"));
    setWindowTitle(QStringLiteral("Workout Find"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Enter Workout Date"), this);
    label->setObjectName(QStringLiteral("lblConvert"));
    layout->addWidget(label);
    SSDateWkOut = new DateBox(this);
    SSDateWkOut->setObjectName(QStringLiteral("SSDateWkOut"));
    layout->addWidget(SSDateWkOut);
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &frmDKSearch::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SSDateWkOut->lineEdit(), &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    installHelpKey(this);
}

void frmDKSearch::showEvent(QShowEvent* event) {
    m_accept = false;
    if (WkDate.isValid()) SSDateWkOut->setDate(WkDate);
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.3f, 0.5f);
}

void frmDKSearch::ok() {
    m_newDate = SSDateWkOut->date();
    m_accept = m_newDate.isValid();
    accept();
}

} // namespace kvr
