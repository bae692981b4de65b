#include "ui/athletes/frmTeamMaint.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/athletes/Team.h"
#include "core/session/Workspace.h"
#include "platform_gui/help/HelpKey.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

frmTeamMaint::frmTeamMaint(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmTeamMaint"));
    setWindowTitle(QStringLiteral("Team Maintenance"));
    setMinimumWidth(380);
    setModal(true);

    auto* names = new QGroupBox(QStringLiteral("Team Names/Registration"), this);
    auto* nf = new QFormLayout(names);
    txtCode = box("txtCode", 5, "TCode");
    txtCode->setMaximumWidth(80);
    txtCode->installEventFilter(this);
    nf->addRow(QStringLiteral("Team Code:"), txtCode);
    nf->addRow(QStringLiteral("Team Name:"), box("txtName", 30, "TName"));

    auto* mail = new QGroupBox(QStringLiteral("Mailing Information"), this);
    auto* mf = new QFormLayout(mail);
    mf->addRow(QStringLiteral("Mail To:"), box("txtMailTo", 40, "MailTo"));
    mf->addRow(QStringLiteral("Address:"), box("txtAddr", 30, "TAddr"));
    mf->addRow(QStringLiteral("City:"), box("txtCity", 30, "TCity"));
    QLineEdit* state = box("txtState", 3, "TState");
    state->setMaximumWidth(60);
    mf->addRow(QStringLiteral("State/Province:"), state);
    mf->addRow(QStringLiteral("Postal Code:"), box("txtZIP", 10, "TZip"));
    mf->addRow(QStringLiteral("E-Mail Address:"), box("txtEmail", 36, "EMail"));
    QLineEdit* lsc = box("txtLSC", 3, "LSC");
    lsc->setMaximumWidth(60);
    mf->addRow(QStringLiteral("LSC:"), lsc);

    auto* phones = new QGroupBox(QStringLiteral("Telephone Information"), this);
    auto* pf = new QFormLayout(phones);
    pf->addRow(QStringLiteral("Day Phone:"), box("txtDay", 20, "Day"));
    pf->addRow(QStringLiteral("Evening Phone:"), box("txtEve", 20, "Eve"));
    pf->addRow(QStringLiteral("FAX:"), box("txtFax", 20, "Fax"));

    m_SSComSave = ButtonArray::create(this, QStringLiteral("SSComSave"), {QStringLiteral("&OK"), QStringLiteral("&Cancel")},
                                      [this](int i) { SSComSave_Click(i); });
    // Enter in a box saves, as OK does.
    m_SSComSave.setDefault(0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(mail);
    layout->addWidget(phones);
    layout->addLayout(m_SSComSave.row());
    installHelpKey(this);

    // The labels of the three frames line up.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("State/Province:")) + 8;
    for (QFormLayout* f : {nf, mf, pf}) {
        f->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (int row = 0; row < f->rowCount(); ++row)
            if (QLayoutItem* item = f->itemAt(row, QFormLayout::LabelRole))
                if (item->widget()) item->widget()->setMinimumWidth(width);
    }

    LoadFields();
}

QLineEdit* frmTeamMaint::box(const char* name, int limit, const char* field) {
    auto* b = new QLineEdit(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setMaxLength(limit);
    m_boxes.insert(QString::fromLatin1(field), b);
    return b;
}

void frmTeamMaint::LoadFields() {
    const std::optional<QMap<QString, QString>> team = basErrors::guarded(
        QStringLiteral("frmTeamMaint.LoadFields"), [this] { return athletes::LoadTeam(m_ws.database()); },
        [] { return std::optional<QMap<QString, QString>>(); });
    if (!team) return;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setText(team->value(it.key()));
}

bool frmTeamMaint::SaveTeam() {
    QMap<QString, QString> values;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        values.insert(it.key(), it.value()->text());
    const bool saved = basErrors::guarded(
        QStringLiteral("frmTeamMaint.SaveTeam"),
        [&] {
            athletes::SaveTeam(m_ws.database(), values);
            return true;
        },
        [] { return false; });
    if (!saved && m_ws.session().gErrResult == basErrors::Leave) reject();
    return saved;
}

void frmTeamMaint::SSComSave_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    if (SaveTeam()) accept();
}

void frmTeamMaint::txtCode_LostFocus() {
    txtCode->setText(txtCode->text().toUpper());
}

bool frmTeamMaint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCode && event->type() == QEvent::FocusOut) txtCode_LostFocus();
    return QDialog::eventFilter(watched, event);
}

} // namespace kvr
