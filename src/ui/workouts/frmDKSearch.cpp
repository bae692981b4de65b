#include "ui/workouts/frmDKSearch.h"

#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/ButtonPair.h"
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
    const ButtonPair buttons = makeButtonPair(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"),
                                              QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    layout->addLayout(buttonRow(buttons, false));
    connect(buttons.ok, &QPushButton::clicked, this, &frmDKSearch::ok);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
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
