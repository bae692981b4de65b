/*
 * Shows one team record as a set of line edits and writes it back. The constructor builds the map
 * from field name to box, and loading and saving both walk that map, so a new field needs only an
 * entry there and a box in the form. Both database calls run under basErrors::guarded with a
 * fallback result for a failure. The window is accepted only after a successful save; after a
 * failed one it stays open, unless the session's error answer is Leave.
 */
#include "ui/athletes/frmTeamMaint.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/athletes/Team.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "ui_frmTeamMaint.h"

#include <QEvent>
#include <QFormLayout>
#include <QLineEdit>

namespace kvr {

frmTeamMaint::frmTeamMaint(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws), m_ui(new Ui::frmTeamMaint) {
    m_ui->setupUi(this);
    nameArrays(this);
    installHelpKey(this);
    txtCode = m_ui->txtCode;
    // The filter lets the window see the code box lose focus without a QLineEdit subclass;
    // eventFilter does the work.
    txtCode->installEventFilter(this);
    // The TEAM field each box shows.
    m_boxes = {{QStringLiteral("TCode"), m_ui->txtCode},   {QStringLiteral("TName"), m_ui->txtName},
               {QStringLiteral("MailTo"), m_ui->txtMailTo}, {QStringLiteral("TAddr"), m_ui->txtAddr},
               {QStringLiteral("TCity"), m_ui->txtCity},    {QStringLiteral("TState"), m_ui->txtState},
               {QStringLiteral("TZip"), m_ui->txtZIP},      {QStringLiteral("EMail"), m_ui->txtEmail},
               {QStringLiteral("LSC"), m_ui->txtLSC},       {QStringLiteral("Day"), m_ui->txtDay},
               {QStringLiteral("Eve"), m_ui->txtEve},       {QStringLiteral("Fax"), m_ui->txtFax}};

    m_SSComSave = ButtonArray::find(this, QStringLiteral("SSComSave"), [this](int i) { SSComSave_Click(i); });
    // Enter in a box saves, as OK does.
    m_SSComSave.setDefault(0);

    // The labels of the three frames line up.
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("State/Province:")) + 8;
    for (QFormLayout* f : {m_ui->nf, m_ui->mf, m_ui->pf}) {
        // Rows without a label item, or whose item holds no widget, are passed over.
        for (int row = 0; row < f->rowCount(); ++row)
            if (QLayoutItem* item = f->itemAt(row, QFormLayout::LabelRole))
                if (item->widget()) item->widget()->setMinimumWidth(width);
    }

    // Has to come after m_boxes is filled, since the loading walks that map.
    LoadFields();
}

frmTeamMaint::~frmTeamMaint() = default;

void frmTeamMaint::LoadFields() {
    const std::optional<QMap<QString, QString>> team = basErrors::guarded(
        QStringLiteral("frmTeamMaint.LoadFields"), [this] { return athletes::LoadTeam(m_ws.database()); },
        [] { return std::optional<QMap<QString, QString>>(); });
    // Without a record the boxes keep the text they have.
    if (!team) return;
    // A field missing from the record gives an empty string, which clears its box.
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
    // SSComSave_Click still gets false here, so it does not accept a window that was just
    // rejected.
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
    // A code typed as "abc" becomes "ABC" on leaving the box.
    txtCode->setText(txtCode->text().toUpper());
}

bool frmTeamMaint::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCode && event->type() == QEvent::FocusOut) txtCode_LostFocus();
    // The event is passed on, so the box still handles the loss of focus itself.
    return QDialog::eventFilter(watched, event);
}

} // namespace kvr
