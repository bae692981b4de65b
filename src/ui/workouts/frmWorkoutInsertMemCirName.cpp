#include "ui/workouts/frmWorkoutInsertMemCirName.h"

#include "platform_gui/help/HelpKey.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

namespace {
QString& storedName() {
    static QString name;
    return name;
}
} // namespace

void frmWorkoutInsertMemCirName::setCirName(const QString& name) { storedName() = name; }
QString frmWorkoutInsertMemCirName::NewName() { return storedName(); }

frmWorkoutInsertMemCirName::frmWorkoutInsertMemCirName(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmWorkoutInsertMemCirName"));
    setWindowTitle(QStringLiteral("Memorized Circuit Name"));
    auto* layout = new QVBoxLayout(this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    txtName->setMaxLength(30);
    txtName->setMinimumWidth(320);
    layout->addWidget(txtName);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("vsBottom"));
    auto* ok = new QPushButton(QStringLiteral("&OK"), bar);
    ok->setObjectName(QStringLiteral("cmdSave(0)"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), bar);
    cancel->setObjectName(QStringLiteral("cmdSave(1)"));
    layout->addWidget(bar);
    basDKUtil::LayoutButtonBar(*this);
    connect(ok, &QPushButton::clicked, this, &frmWorkoutInsertMemCirName::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    installHelpKey(this);
}

void frmWorkoutInsertMemCirName::showEvent(QShowEvent* event) {
    m_accept = false;
    txtName->setText(storedName());
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
    txtName->setFocus();
}

void frmWorkoutInsertMemCirName::ok() {
    storedName() = txtName->text().trimmed();
    m_accept = true;
    accept();
}

} // namespace kvr
