/*
 * Collects one relay leg and stores it on OK. The chosen relay decides which strokes can be
 * picked, the option groups keep RelayI_R, RelayF_P and RelayStroke in step with the buttons, and
 * cmdOK checks those three and the time before it fills a RelayLeg. A failed check or save leaves
 * the window open with its entries; it is accepted after a successful save.
 */
#include "ui/results/frmRelayLegs.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/services/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui_frmRelayLegs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace kvr {

frmRelayLegs::frmRelayLegs(Workspace& ws, qint32 meet, const QString& courseLetter, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_meet(meet), m_course(courseLetter), m_athlete(ws.currentSwimmer()),
      m_sex(ws.swimmer().sex), m_ui(new Ui::frmRelayLegs) {
    m_ui->setupUi(this);
    nameArrays(this);
    cboRelay = m_ui->cboRelay;

    SSOptLeadOff[0] = m_ui->SSOptLeadOff__0;
    SSOptLeadOff[1] = m_ui->SSOptLeadOff__1;
    SSOptEvent[0] = m_ui->SSOptEvent__0;
    SSOptEvent[1] = m_ui->SSOptEvent__1;
    SSOptStroke[1] = m_ui->SSOptStroke__1;
    SSOptStroke[2] = m_ui->SSOptStroke__2;
    SSOptStroke[3] = m_ui->SSOptStroke__3;
    SSOptStroke[4] = m_ui->SSOptStroke__4;
    // Each option array is one group whose ids are the indexes.
    auto* leadGroup = new QButtonGroup(this);
    auto* roundGroup = new QButtonGroup(this);
    m_strokes = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        leadGroup->addButton(SSOptLeadOff[i], i);
        roundGroup->addButton(SSOptEvent[i], i);
    }
    for (int i = 1; i <= 4; ++i) m_strokes->addButton(SSOptStroke[i], i);
    // Changing the choice in a group fires twice, for the button going off and the one coming on;
    // the handlers use the second.
    connect(leadGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) RelayI_R = id == 0 ? QStringLiteral("L") : QStringLiteral("N");
    });
    connect(roundGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) RelayF_P = id == 0 ? QStringLiteral("F") : QStringLiteral("P");
    });
    connect(m_strokes, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) RelayStroke = id;
    });

    TTime = m_ui->TTime;
    TTime->installEventFilter(this);

    cmdSave[0] = m_ui->cmdSave__0;
    cmdSave[1] = m_ui->cmdSave__1;
    connect(cmdSave[0], &QPushButton::clicked, this, &frmRelayLegs::cmdOK);
    connect(cmdSave[1], &QPushButton::clicked, this, &QDialog::reject);
    acceptOnEnter(cmdSave[0]);
    installHelpKey(this);

    connect(cboRelay, &QComboBox::currentIndexChanged, this, &frmRelayLegs::relayChosen);
    LoadRelayCombo();
}

frmRelayLegs::~frmRelayLegs() = default;

void frmRelayLegs::LoadRelayCombo() {
    m_relays.clear();
    if (m_ws.isOpen()) m_relays = meets::LoadRelayCombo(m_ws.database(), m_meet, m_sex);
    // Filling the box would fire currentIndexChanged, for instance when the first item is added,
    // so signals are held back and relayChosen is called once by hand on the finished list. An
    // empty list gives index -1, which relayChosen ignores.
    QSignalBlocker block(cboRelay);
    cboRelay->clear();
    for (const meets::RelayChoice& r : m_relays) cboRelay->addItem(r.text);
    cboRelay->setCurrentIndex(m_relays.isEmpty() ? -1 : 0);
    block.unblock();
    relayChosen(cboRelay->currentIndex());
    RelayI_R.clear();
    RelayF_P.clear();
}

void frmRelayLegs::relayChosen(int index) {
    if (index < 0 || index >= m_relays.size()) return;
    const int stroke = meets::relayStroke(m_relays[index].text);
    // With stroke 3, for example, button 3 alone stays enabled, and checking it sets RelayStroke
    // to 3 through the group's handler.
    if (stroke > 0) {
        for (int i = 1; i <= 4; ++i) SSOptStroke[i]->setEnabled(false);
        SSOptStroke[stroke]->setEnabled(true);
        SSOptStroke[stroke]->setChecked(true);
    } else {
        for (int i = 1; i <= 4; ++i) SSOptStroke[i]->setEnabled(true);
        // The leg's stroke of a medley relay is the user's choice.
        m_strokes->setExclusive(false);
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for this loop. The handler ignores buttons going off, so RelayStroke is reset by
        // hand below; otherwise the stroke of the relay chosen before would still count as picked.
        for (int i = 1; i <= 4; ++i) SSOptStroke[i]->setChecked(false);
        m_strokes->setExclusive(true);
        RelayStroke = 0;
    }
}

bool frmRelayLegs::TTime_LostFocus() {
    const QString text = TTime->text().trimmed();
    TTime->setText(text);
    if (text.isEmpty()) return true;
    if (!meets::timeCharactersOk(text)) {
        MsgBox(meets::invalidTimeCharacters());
        // The focus is still moving while this runs, so it is brought back from the event loop,
        // once the move is complete.
        QTimer::singleShot(0, TTime, [this] { TTime->setFocus(); });
        return false;
    }
    QString digits = text;
    TTime->setText(basUtil::NormalizeTime(digits));
    return true;
}

bool frmRelayLegs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TTime) {
        // Selecting waits for the event loop, because the mouse press that gave the focus would
        // otherwise place the cursor and drop the selection.
        if (event->type() == QEvent::FocusIn) QTimer::singleShot(0, TTime, [this] { TTime->selectAll(); });
        if (event->type() == QEvent::FocusOut && isVisible()) TTime_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void frmRelayLegs::cmdOK() {
    const QString missing = meets::relayChoiceMessage(RelayI_R, RelayF_P, RelayStroke);
    if (!missing.isEmpty()) {
        MsgBox(missing);
        return;
    }
    const QString typed = TTime->text().trimmed();
    // Checked again because OK can be reached after a failed focus check, or with the focus still
    // in the box.
    if (!meets::timeCharactersOk(typed)) {
        MsgBox(meets::invalidTimeCharacters());
        TTime->setFocus();
        return;
    }
    QString copy = typed;
    qint32 score = 0;
    QString ex, course;
    quint8 status = 0;
    // This call just tests the time: the leg's score comes from TimeToScore below and its course
    // from the constructor. Each conversion gets its own copy, so typed keeps the user's text.
    if (!basUtil::ParseResultTime(copy, score, ex, course, quint8(RelayStroke), status) || status != 0) {
        MsgBox(QStringLiteral("Please enter a valid time"));
        return;
    }
    const int index = cboRelay->currentIndex();
    if (index < 0 || index >= m_relays.size() || !m_ws.isOpen()) return;
    meets::RelayLeg leg;
    leg.athlete = m_athlete;
    leg.meet = m_meet;
    leg.mtEvent = m_relays[index].MtEvent;
    leg.relayDistance = m_relays[index].Distance;
    leg.kind = RelayI_R;
    leg.round = RelayF_P;
    leg.stroke = RelayStroke;
    QString timeText = typed;
    leg.score = basUtil::TimeToScore(timeText);
    leg.course = m_course;
    if (!meets::SaveRelayLeg(m_ws.database(), m_ws.session(), prompt(), leg)) {
        MsgBox(QStringLiteral("Error trying to save result."));
        return;
    }
    accept();
}

} // namespace kvr
