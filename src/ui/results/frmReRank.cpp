/*
 * Ranks a window of meets behind a modal wait window and returns whether that worked. Rank builds
 * the dialog on the stack, and AddTRank shows it, runs the ranking to its end and closes it, so
 * the caller is held until then without exec().
 */
#include "ui/results/frmReRank.h"

#include "core/app/basErrors.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui_frmReRank.h"

#include <QCoreApplication>

namespace kvr {

frmReRank::frmReRank(Workspace& ws, const results::WindowRankSettings& settings, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_settings(settings), m_ui(new Ui::frmReRank) {
    m_ui->setupUi(this);
    setWindowModality(Qt::ApplicationModal);
    m_ui->SSPProgress->setRange(0, 100);
    m_ui->SSPProgress->setVisible(false);
}

frmReRank::~frmReRank() = default;


bool frmReRank::AddTRank() {
    show();
    QCoreApplication::processEvents(); // let the window paint once before the work
    m_ui->SSPProgress->setValue(0);
    m_ui->SSPProgress->setVisible(true);
    // Painted at once, because a queued update would wait for the event loop, which this function
    // does not return to before the ranking ends.
    m_ui->SSPProgress->repaint();
    const bool ok = basErrors::guarded(
        QStringLiteral("basUtil.AddTRank"),
        [&] {
            results::AddTRank(m_ws.database(), m_settings);
            return true;
        },
        [] { return false; });
    if (ok) {
        m_ui->SSPProgress->setValue(100);
    } else {
        MsgBox(QStringLiteral("Your Fastest Relays may not be ordered correctly.  Run repair."));
    }
    close();
    return ok;
}

bool frmReRank::Rank(Workspace& ws, const results::WindowRankSettings& settings, QWidget* parent) {
    frmReRank window(ws, settings, parent);
    return window.AddTRank();
}

} // namespace kvr
