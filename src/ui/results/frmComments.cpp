#include "ui/results/frmComments.h"

#include "core/app/basErrors.h"
#include "core/results/ResultComments.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "ui/widgets/DialogStart.h"
#include "ui_frmComments.h"

namespace kvr {

frmComments::frmComments(Workspace& ws, qint32 result, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_result(result), m_ui(new Ui::frmComments) {
    m_ui->setupUi(this);
    nameArrays(this);
    m_ui->txtComment->setMaxLength(results::kCommentLength);
    m_cmdSave = ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) { cmdSave_Click(i); });
    // Enter in the comment saves it, as OK does.
    m_cmdSave.setDefault(0);
    installHelpKey(this);
    // Every opening reads the stored comment again.
    const QString text = basErrors::guarded(
        QStringLiteral("frmComments.Form_Load"), [&] { return results::ReadComment(m_ws.database(), m_result); },
        [] { return QString(); });
    m_ui->txtComment->setText(text);
}

frmComments::~frmComments() = default;

void frmComments::setEventText(const QString& text) { m_ui->lblEvent->setText(text); }
void frmComments::setMeetText(const QString& text) { m_ui->lblMeet->setText(text); }

void frmComments::cmdSave_Click(int index) {
    if (index != 0) {
        reject();
        return;
    }
    // A refused save leaves the stored comment as it was; the window stays open to try again or cancel.
    const bool saved = basErrors::guarded(
        QStringLiteral("frmComments.cmdSave_Click"),
        [&] { return results::WriteComment(m_ws.database(), m_result, m_ui->txtComment->text()); },
        [] { return false; });
    if (saved) accept();
}

} // namespace kvr
