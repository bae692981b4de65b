/*
 * Settles which swimmer of the open database is current, by itself or by asking. Show reads the
 * swimmers, stores their count in the workspace and returns early when there is nothing to choose.
 * Otherwise it fits the four radio buttons built by the constructor to the rows and runs the
 * dialog modally. Each button carries its swimmer's key in the "Tag" property, which OK reads back
 * to set the current swimmer.
 */
#include "ui/app/frmLogin.h"

#include "core/athletes/CurrentSwimmer.h"
#include "core/session/DatabaseSession.h"
#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "platform/grid/Twips.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "core/services/Workspace.h"

#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace kvr {

namespace {

const QString kCaptionStart = QStringLiteral("KVR-E for ");

} // namespace

frmLogin::frmLogin(Workspace& workspace, QWidget* parent) : QDialog(parent), m_workspace(workspace) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);
    installHelpKey(this);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("optAthlete(%1)").arg(i));
        place(option, kOptionLeft, kOptionTops[i], kOptionWidth, kOptionHeight);
        connect(option, &QRadioButton::clicked, this, [this, i] { optAthlete_Click(i); });
        optAthlete[i] = option;
    }
    cmdSave[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdSave[0]->setObjectName(QStringLiteral("cmdSave(0)"));
    cmdSave[0]->setDefault(true);
    place(cmdSave[0], kOkLeft, kOkTop, kOkWidth, kOkHeight);
    connect(cmdSave[0], &QPushButton::clicked, this, [this] { cmdSave_Click(0); });
    setFixedSize(twipsToPixels(kDesignWidth, logicalDpiX()),
                 twipsToPixels(kDesignHeight - kFrameHeight, logicalDpiY()));
}

void frmLogin::place(QWidget* w, int left, int top, int width, int height) {
    const double dx = logicalDpiX(), dy = logicalDpiY();
    w->setGeometry(twipsToPixels(left, dx), twipsToPixels(top, dy), twipsToPixels(width, dx),
                   twipsToPixels(height, dy));
}

// Each unused place takes 255 + 50 = 305 twips off the design height: 2655 for four swimmers, 2350
// for three, 2045 for two.
int frmLogin::heightFor(int n) {
    return kDesignHeight - (kOptionHeight + 50) * (4 - n);
}

// Puts OK 200 twips below the last listed option: for two swimmers 600 + 255 + 200 = 1055. An n of
// 0 would index before the array; Show has returned by then.
int frmLogin::okTopFor(int n) {
    return kOptionTops[n - 1] + kOptionHeight + 200;
}

void frmLogin::Show() {
    // Only the swimmers of an open database can be chosen.
    if (!m_workspace.isOpen()) return;
    QList<athletes::AthleteRow> rows;
    const bool read = basErrors::guarded(
        QStringLiteral("frmLogin.Form_Activate"),
        [&] {
            rows = athletes::LoginAthletes(m_workspace.database());
            m_workspace.setSwimmerCount(int(rows.size()));
            return true;
        },
        [] { return false; });
    // A failed read must stop here, or its empty list would be taken for a database without
    // swimmers.
    if (!read) return;

    if (rows.isEmpty()) {
        MsgBox(QStringLiteral("You must add at least one Swimmer before you can use KVR-E.") + QStringLiteral("\r\r") +
                   QStringLiteral("You can Cancel out of the Add Athlete Form if you intend") + QLatin1Char('\r') +
                   QStringLiteral("to convert a KVR database or open a different database. "),
               mb::OKOnly, kAppTitle);
        return;
    }

    if (rows.size() == 1) {
        // Nothing to choose from (the main window then leaves the Login item off).
        basErrors::guarded(
            QStringLiteral("frmLogin.Form_Activate"), [&] { return m_workspace.setCurrentSwimmer(rows.first().key); },
            [] { return false; });
        return;
    }

    // The window has four places; a database holds four swimmers at most.
    const int n = std::min(int(rows.size()), 4);
    // At least two rows are left at this point, so only the last two places can be unused.
    if (n < 4) optAthlete[3]->setVisible(false);
    if (n == 2) optAthlete[2]->setVisible(false);
    place(cmdSave[0], kOkLeft, okTopFor(n), kOkWidth, kOkHeight);
    setFixedSize(twipsToPixels(kDesignWidth, logicalDpiX()),
                 twipsToPixels(heightFor(n) - kFrameHeight, logicalDpiY()));
    int widest = optAthlete[0]->width();
    for (int i = 0; i < n; ++i) {
        optAthlete[i]->setText(athletes::DisplayName(rows.at(i)));
        optAthlete[i]->setProperty("Tag", QString::number(rows.at(i).key));
        optAthlete[i]->setVisible(true);
        widest = std::max(widest, optAthlete[i]->sizeHint().width());
    }
    // Each name shows whole: the choices are as wide as the longest, the window as wide as they need.
    for (int i = 0; i < n; ++i) optAthlete[i]->resize(widest, optAthlete[i]->height());
    // The left margin is repeated on the right. At 96 dpi the options start at pixel 32, so a
    // 250-pixel name needs 2 * 32 + 250 = 314, more than the design's 257.
    if (const int need = 2 * optAthlete[0]->x() + widest; need > width()) setFixedSize(need, height());
    exec();
}

// A click changes only the caption, as a preview; the current swimmer changes in cmdSave_Click.
void frmLogin::optAthlete_Click(int index) {
    m_workspace.setCaption(kCaptionStart + optAthlete.at(index)->text());
}

void frmLogin::cmdSave_Click(int) {
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
        if (!optAthlete[i]->isHidden() && optAthlete[i]->isChecked()) {
            chosen = i;
            break;
        }
    // No option is checked beforehand, so OK can come without a choice; the window then stays
    // open.
    if (chosen < 0) {
        MsgBox(QStringLiteral("Please select a swimmer."), mb::OKOnly);
        return;
    }
    // Show stored the key as text, hence the way back through a string.
    const qint32 key = optAthlete[chosen]->property("Tag").toString().toInt();
    basErrors::guarded(
        QStringLiteral("frmLogin.cmdSave_Click"), [&] { return m_workspace.setCurrentSwimmer(key); },
        [] { return false; });
    accept();
}

} // namespace kvr
