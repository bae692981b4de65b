#include "ui/app/frmSystem.h"

#include "core/results/Ranking.h"
#include "core/session/SystemOptions.h"
#include "core/session/UserName.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlRoom.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/NameBox.h"
#include "ui/app/ProgressBarPanel.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmSystem.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace kvr {

frmSystem::frmSystem(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmSystem) {
    m_ui->setupUi(this);
    nameArrays(this);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);

    m_SSOSex = OptionArray::find(this, QStringLiteral("SSOSex"));
    m_SSODate = OptionArray::find(this, QStringLiteral("SSODate"));
    m_SSComSave = ButtonArray::find(this, QStringLiteral("SSComSave"), [this](int i) { SSComSave_Click(i); });
    // Enter in a box saves, as OK does.
    m_SSComSave.setDefault(0);
    m_ui->SSDMeetAgeup->setToolTip(QStringLiteral("The fixed age-up date"));
    m_ui->SSPProgress->setVisible(false);
    // Alt+C belongs to the window: it closes without saving.
    m_SSComSave[1]->setShortcut(QKeySequence());

    // The family's last name given at the first start, which new swimmers and reports carry.
    auto* nameRow = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("Family's &Last Name:"), this);
    nameLabel->setObjectName(QStringLiteral("lblFamilyName"));
    txtFamilyName = new QLineEdit(this);
    txtFamilyName->setObjectName(QStringLiteral("txtFamilyName"));
    txtFamilyName->setMaxLength(sessions::kUserNameLength);
    // The characters the first-start question takes, by the one rule of the core.
    makeNameBox(txtFamilyName, [](const QString& text) { return sessions::UserNameRefusedCharacter(text); });
    txtFamilyName->setToolTip(QStringLiteral("The last name of every swimmer you add and the user name on your reports"));
    nameLabel->setBuddy(txtFamilyName);
    nameRow->addWidget(nameLabel);
    nameRow->addWidget(txtFamilyName, 1);
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) box->insertLayout(0, nameRow);
    txtFamilyName->setText(m_ws.session().gUserName);
    // The keyboard starts in the first field, the family's name at the top.
    startsAt(txtFamilyName);

    // The reminder boxes take a number of days.
    for (QLineEdit* days : {m_ui->txtBackup, m_ui->txtUpdate}) fitBoxTo(days, QStringLiteral("9999"));
    m_ui->pnlAuto->setText(sessions::AutoReminderText());
    m_loaded = LoadFields();
}

frmSystem::~frmSystem() = default;

bool frmSystem::LoadFields() {
    const std::optional<sessions::SystemPreferences> values = sessions::LoadSystemPreferences(m_ws.session());
    if (!values) return false;
    m_SSOSex.select(values->favSex);
    m_ui->chkLeadOff->setChecked(values->useLeadOff);
    m_ui->txtUpdate->setText(values->updateDays);
    m_ui->txtBackup->setText(values->backupDays);
    m_SSODate.select(values->mtAgeUp);
    m_ui->SSDMeetAgeup->setDate(DateBox::parse(values->mtDate, m_ws.session().gDateOrder));
    return true;
}

bool frmSystem::SaveOptions() {
    // The family name first: a kept name cleared is refused before anything is written.
    const bool nameGiven = !txtFamilyName->text().trimmed().isEmpty();
    if (!nameGiven && !m_ws.session().gUserName.isEmpty()) {
        MsgBox(QStringLiteral("The family's last name can not be blank."));
        txtFamilyName->setFocus();
        return false;
    }
    sessions::SystemPreferences values;
    values.favSex = m_SSOSex.selected();
    values.useLeadOff = m_ui->chkLeadOff->isChecked();
    values.backupDays = m_ui->txtBackup->text();
    values.updateDays = m_ui->txtUpdate->text();
    values.mtAgeUp = m_SSODate.selected();
    // A date goes in the stored form; text that is no date goes as typed and is refused.
    const DateBox* box = m_ui->SSDMeetAgeup;
    values.mtDate = box->hasDate() ? sessions::AgeUpDateText(box->date(), m_ws.session().gDateOrder) : box->text();
    const sessions::SystemSaveOutcome outcome = sessions::SaveSystemPreferences(m_ws.session(), values);
    m_leadOffChanged = outcome.leadOffChanged;
    if (outcome.result == sessions::OptionsSave::Left) {
        closeQuietly();
        return false;
    }
    if (outcome.dateRefused) m_ui->SSDMeetAgeup->setFocus();
    if (outcome.result != sessions::OptionsSave::Saved) return false;
    if (!nameGiven) return true;
    return basErrors::guarded(
        QStringLiteral("frmSystem.SaveOptions"),
        [&] { return sessions::ChangeUserName(m_ws.session(), txtFamilyName->text()); }, [] { return false; });
}

void frmSystem::SSComSave_Click(int index) {
    if (index == 0) {
        if (!SaveOptions()) return;
        if (m_leadOffChanged) {
            // Every result is placed again under the new lead-off choice.
            ProgressBarPanel panel(m_ui->SSPProgress);
            m_SSComSave.setEnabled(false);
            results::AddRank(m_ws.database(), m_ws.session().gUseLeadOff, &panel);
            results::AddRankIndividualRelayLeg(m_ws.database(), &panel);
        }
        accept();
        return;
    }
    // Cancel keeps the stored options (and with them the stored places) as they are.
    reject();
}

void frmSystem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_loaded) QMetaObject::invokeMethod(this, &frmSystem::closeQuietly, Qt::QueuedConnection);
}

void frmSystem::closeQuietly() { reject(); }

} // namespace kvr
