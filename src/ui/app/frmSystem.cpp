#include "ui/app/frmSystem.h"

#include "core/session/SystemOptions.h"
#include "core/results/Ranking.h"
#include "platform/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/app/ProgressBarPanel.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace kvr {

namespace {

QString indexed(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

QRadioButton* option(QWidget* parent, QButtonGroup* group, const char* name, int index, const QString& caption) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(indexed(name, index));
    group->addButton(button, index);
    return button;
}

QLineEdit* dayBox(QWidget* parent, const QString& name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
    return box;
}

int selected(const QButtonGroup* group) { return group->checkedId(); }

void select(QButtonGroup* group, int index) {
    if (QAbstractButton* button = group->button(index)) button->setChecked(true);
}

} // namespace

frmSystem::frmSystem(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSystem"));
    setWindowTitle(QStringLiteral("System Preferences"));
    setModal(true);
    installHelpKey(this);

    // Gender designations
    auto* sexFrame = new QGroupBox(QStringLiteral("Gender Designations"), this);
    m_sexGroup = new QButtonGroup(this);
    auto* sexLayout = new QVBoxLayout(sexFrame);
    const QString sexCaptions[] = {QStringLiteral("Men/Women (M/W)"), QStringLiteral("Male/Female (M/F)"),
                                   QStringLiteral("Boys/Girls (B/G)")};
    for (int i = 0; i < 3; ++i) {
        m_SSOSex[i] = option(sexFrame, m_sexGroup, "SSOSex", i, sexCaptions[i]);
        sexLayout->addWidget(m_SSOSex[i]);
    }

    m_chkLeadOff = new QCheckBox(QStringLiteral("Use Relay Lead Off Splits"), this);
    m_chkLeadOff->setObjectName(QStringLiteral("chkLeadOff"));

    // Automated reminders
    auto* autoFrame = new QGroupBox(QStringLiteral("Automated Reminders"), this);
    m_pnlAuto = new QLabel(autoFrame);
    m_pnlAuto->setObjectName(QStringLiteral("pnlAuto"));
    m_pnlAuto->setWordWrap(true);
    m_pnlAuto->setFrameShape(QFrame::Panel);
    m_pnlAuto->setFrameShadow(QFrame::Sunken);
    m_txtBackup = dayBox(autoFrame, QStringLiteral("txtBackup"));
    m_txtUpdate = dayBox(autoFrame, QStringLiteral("txtUpdate"));
    auto* days = new QGridLayout;
    days->addWidget(new QLabel(QStringLiteral("Automatic Backup every"), autoFrame), 0, 0);
    days->addWidget(m_txtBackup, 0, 1);
    days->addWidget(new QLabel(QStringLiteral("days"), autoFrame), 0, 2);
    days->addWidget(new QLabel(QStringLiteral("Automatic Update Check every"), autoFrame), 1, 0);
    days->addWidget(m_txtUpdate, 1, 1);
    days->addWidget(new QLabel(QStringLiteral("days"), autoFrame), 1, 2);
    days->setColumnStretch(3, 1);
    auto* autoLayout = new QVBoxLayout(autoFrame);
    autoLayout->addWidget(m_pnlAuto);
    autoLayout->addLayout(days);

    // Meet age-up date: option 2 has no caption and stands next to the date box
    auto* dateFrame = new QGroupBox(QStringLiteral("Meet Age-Up Date"), this);
    m_dateGroup = new QButtonGroup(this);
    m_SSODate[0] = option(dateFrame, m_dateGroup, "SSODate", 0, QStringLiteral("Meet Start Date"));
    m_SSODate[1] = option(dateFrame, m_dateGroup, "SSODate", 1, QStringLiteral("Meet End Date"));
    m_SSODate[2] = option(dateFrame, m_dateGroup, "SSODate", 2, QString());
    m_SSODate[3] = option(dateFrame, m_dateGroup, "SSODate", 3, QStringLiteral("Not Applicable"));
    m_SSDMeetAgeup = new QLineEdit(dateFrame);
    m_SSDMeetAgeup->setObjectName(QStringLiteral("SSDMeetAgeup"));
    m_SSDMeetAgeup->setMaxLength(10);
    auto* calendarButton = new QToolButton(dateFrame);
    calendarButton->setObjectName(QStringLiteral("cmdAgeupCalendar"));
    calendarButton->setArrowType(Qt::DownArrow);
    calendarButton->setPopupMode(QToolButton::InstantPopup);
    auto* calendarMenu = new QMenu(calendarButton);
    auto* calendar = new QCalendarWidget(calendarMenu);
    auto* calendarAction = new QWidgetAction(calendarMenu);
    calendarAction->setDefaultWidget(calendar);
    calendarMenu->addAction(calendarAction);
    calendarButton->setMenu(calendarMenu);
    connect(calendarMenu, &QMenu::aboutToShow, this, [this, calendar] {
        const QDate typed = basUtil::ParseAgeUpDate(m_SSDMeetAgeup->text());
        calendar->setSelectedDate(typed.isValid() ? typed : QDate::currentDate());
    });
    connect(calendar, &QCalendarWidget::clicked, this, [this, calendarMenu](const QDate& date) {
        m_SSDMeetAgeup->setText(basUtil::AgeUpDateText(date));
        calendarMenu->close();
    });
    auto* dateLayout = new QGridLayout(dateFrame);
    dateLayout->addWidget(m_SSODate[0], 0, 0, 1, 3);
    dateLayout->addWidget(m_SSODate[1], 1, 0, 1, 3);
    dateLayout->addWidget(m_SSODate[2], 2, 0);
    dateLayout->addWidget(m_SSDMeetAgeup, 2, 1);
    dateLayout->addWidget(calendarButton, 2, 2);
    dateLayout->addWidget(m_SSODate[3], 3, 0, 1, 3);
    dateLayout->setColumnStretch(1, 1);

    auto* preferences = new QGroupBox(QStringLiteral("Preferences"), this);
    auto* prefLayout = new QGridLayout(preferences);
    prefLayout->addWidget(sexFrame, 0, 0);
    prefLayout->addWidget(dateFrame, 0, 1);
    prefLayout->addWidget(m_chkLeadOff, 1, 0, 1, 2);
    prefLayout->addWidget(autoFrame, 2, 0, 1, 2);

    m_SSPProgress = new QProgressBar(this);
    m_SSPProgress->setObjectName(QStringLiteral("SSPProgress"));
    m_SSPProgress->setRange(0, 100);
    m_SSPProgress->setValue(0);
    m_SSPProgress->setVisible(false);

    const QString buttonCaptions[] = {QStringLiteral("&OK"), QStringLiteral("&Cancel")};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (int i = 0; i < 2; ++i) {
        m_SSComSave[i] = new QPushButton(buttonCaptions[i], this);
        m_SSComSave[i]->setObjectName(indexed("SSComSave", i));
        m_SSComSave[i]->setAutoDefault(false);
        connect(m_SSComSave[i], &QPushButton::clicked, this, [this, i] { SSComSave_Click(i); });
        buttons->addWidget(m_SSComSave[i]);
    }
    buttons->addStretch();
    // Alt+C closes without saving and without the Cancel warning.
    m_SSComSave[1]->setShortcut(QKeySequence());
    auto* altC = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    connect(altC, &QShortcut::activated, this, &frmSystem::closeQuietly);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preferences);
    layout->addWidget(m_SSPProgress);
    layout->addLayout(buttons);

    m_pnlAuto->setText(basUtil::AutoReminderText());
    m_loaded = LoadFields();
}

bool frmSystem::LoadFields() {
    const std::optional<basUtil::SystemPreferences> values = basUtil::LoadSystemPreferences();
    if (!values) return false;
    select(m_sexGroup, values->favSex);
    m_chkLeadOff->setChecked(values->useLeadOff);
    m_txtUpdate->setText(values->updateDays);
    m_txtBackup->setText(values->backupDays);
    select(m_dateGroup, values->mtAgeUp);
    m_SSDMeetAgeup->setText(values->mtDate);
    return true;
}

bool frmSystem::SaveOptions() {
    basUtil::SystemPreferences values;
    values.favSex = selected(m_sexGroup);
    values.useLeadOff = m_chkLeadOff->isChecked();
    values.backupDays = m_txtBackup->text();
    values.updateDays = m_txtUpdate->text();
    values.mtAgeUp = selected(m_dateGroup);
    values.mtDate = m_SSDMeetAgeup->text();
    const basUtil::SystemSaveOutcome outcome = basUtil::SaveSystemPreferences(values);
    m_leadOffChanged = outcome.leadOffChanged;
    if (outcome.result == basUtil::OptionsSave::Left) {
        closeQuietly();
        return false;
    }
    if (outcome.dateRefused) m_SSDMeetAgeup->setFocus();
    return outcome.result == basUtil::OptionsSave::Saved;
}

void frmSystem::SSComSave_Click(int index) {
    if (index == 0) {
        if (!SaveOptions()) return;
        if (m_leadOffChanged) {
            // Every result is placed again under the new lead-off choice.
            ProgressBarPanel panel(m_SSPProgress);
            m_SSComSave[0]->setEnabled(false);
            m_SSComSave[1]->setEnabled(false);
            basUtil::AddRank(&panel);
            basUtil::AddRankIndividualRelayLeg(&panel);
        }
        accept();
        return;
    }
    // Cancel keeps the stored options (and with them the stored places) as they are.
    MsgBox(QStringLiteral("Warning: Cancel selected so defaults used."), mb::OKOnly, kAppTitle);
    reject();
}

void frmSystem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_loaded) QMetaObject::invokeMethod(this, &frmSystem::closeQuietly, Qt::QueuedConnection);
}

void frmSystem::closeQuietly() { reject(); }

} // namespace kvr
