/*
 * The name lives in one static string shared by all instances, not in the dialog. A caller may
 * seed it with setCirName; showing the dialog copies it into the box, OK writes the trimmed text
 * back, and NewName reads it. Cancel leaves the stored name unchanged, so callers check Accept
 * before they use NewName.
 */
#include "ui/workouts/frmWorkoutInsertMemCirName.h"

#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui_frmWorkoutInsertMemCirName.h"

#include <QLineEdit>
#include <QPushButton>

namespace kvr {

namespace {
// A local static, created at first use and kept until the program ends; this is how a name
// outlives its dialog.
QString& storedName() {
    static QString name;
    return name;
}
} // namespace

void frmWorkoutInsertMemCirName::setCirName(const QString& name) { storedName() = name; }
QString frmWorkoutInsertMemCirName::NewName() { return storedName(); }

frmWorkoutInsertMemCirName::frmWorkoutInsertMemCirName(QWidget* parent)
    : QDialog(parent), m_ui(new Ui::frmWorkoutInsertMemCirName) {
    m_ui->setupUi(this);
    nameArrays(this);
    txtName = m_ui->txtName;
    showCharacters(txtName, txtName->maxLength());
    basDKUtil::LayoutButtonBar(*this);
    connect(m_ui->cmdSave__0, &QPushButton::clicked, this, &frmWorkoutInsertMemCirName::ok);
    connect(m_ui->cmdSave__1, &QPushButton::clicked, this, &QDialog::reject);
    acceptOnEnter(m_ui->cmdSave__0);
    installHelpKey(this);
}

frmWorkoutInsertMemCirName::~frmWorkoutInsertMemCirName() = default;

// The box is filled at each show, so a name set after construction still appears.
void frmWorkoutInsertMemCirName::showEvent(QShowEvent* event) {
    m_accept = false;
    txtName->setText(storedName());
    QDialog::showEvent(event);
    layout()->activate();
    basDKUtil::LayoutButtonBar(*this);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
    txtName->setFocus();
}

// An empty name is accepted here; it is up to the caller to turn it down.
void frmWorkoutInsertMemCirName::ok() {
    storedName() = txtName->text().trimmed();
    m_accept = true;
    accept();
}

} // namespace kvr
