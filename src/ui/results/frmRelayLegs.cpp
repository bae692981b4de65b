#include "ui/results/frmRelayLegs.h"

#include "core/app/Session.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "core/session/Workspace.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kvr {

frmRelayLegs::frmRelayLegs(Workspace& ws, qint32 meet, const QString& courseLetter, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_meet(meet), m_course(courseLetter), m_athlete(ws.currentSwimmer()),
      m_sex(ws.session().gAthleteSex) {
    setObjectName(QStringLiteral("frmRelayLegs"));
    setWindowTitle(QStringLiteral("Relay Legs"));

    cboRelay = new QComboBox(this);
    cboRelay->setObjectName(QStringLiteral("cboRelay"));
    cboRelay->setMinimumContentsLength(30);

    const auto option = [this](const QString& name, const QString& caption, QButtonGroup* group, int id) {
        auto* b = new QRadioButton(caption, this);
        b->setObjectName(name);
        group->addButton(b, id);
        return b;
    };
    auto* leadGroup = new QButtonGroup(this);
    SSOptLeadOff[0] = option(QStringLiteral("SSOptLeadOff(0)"), QStringLiteral("Lead Off"), leadGroup, 0);
    SSOptLeadOff[1] = option(QStringLiteral("SSOptLeadOff(1)"), QStringLiteral("Non-Lead"), leadGroup, 1);
    connect(leadGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) RelayI_R = id == 0 ? QStringLiteral("L") : QStringLiteral("N");
    });
    auto* roundGroup = new QButtonGroup(this);
    SSOptEvent[0] = option(QStringLiteral("SSOptEvent(0)"), QStringLiteral("Final"), roundGroup, 0);
    SSOptEvent[1] = option(QStringLiteral("SSOptEvent(1)"), QStringLiteral("Prelim"), roundGroup, 1);
    connect(roundGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) RelayF_P = id == 0 ? QStringLiteral("F") : QStringLiteral("P");
    });
    m_strokes = new QButtonGroup(this);
    const QStringList strokeNames = {QString(), QStringLiteral("Free"), QStringLiteral("Back"), QStringLiteral("Breast"),
                                     QStringLiteral("Fly")};
    for (int i = 1; i <= 4; ++i)
        SSOptStroke[i] = option(QStringLiteral("SSOptStroke(%1)").arg(i), strokeNames[i], m_strokes, i);
    connect(m_strokes, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) RelayStroke = id;
    });

    TTime = new QLineEdit(this);
    TTime->setObjectName(QStringLiteral("TTime"));
    TTime->setMaxLength(12);
    TTime->installEventFilter(this);

    cmdSave[0] = new QPushButton(QStringLiteral("OK"), this);
    cmdSave[0]->setObjectName(QStringLiteral("cmdSave(0)"));
    cmdSave[1] = new QPushButton(QStringLiteral("Cancel"), this);
    cmdSave[1]->setObjectName(QStringLiteral("cmdSave(1)"));
    cmdSave[0]->setAutoDefault(false);
    cmdSave[1]->setAutoDefault(false);
    connect(cmdSave[0], &QPushButton::clicked, this, &frmRelayLegs::cmdOK);
    connect(cmdSave[1], &QPushButton::clicked, this, &QDialog::reject);

    auto* legBox = new QGroupBox(QStringLiteral("Leg"), this);
    auto* legLayout = new QVBoxLayout(legBox);
    legLayout->addWidget(SSOptLeadOff[0]);
    legLayout->addWidget(SSOptLeadOff[1]);
    auto* roundBox = new QGroupBox(QStringLiteral("Round"), this);
    auto* roundLayout = new QVBoxLayout(roundBox);
    roundLayout->addWidget(SSOptEvent[0]);
    roundLayout->addWidget(SSOptEvent[1]);
    auto* strokeBox = new QGroupBox(QStringLiteral("Stroke "), this);
    auto* strokeLayout = new QVBoxLayout(strokeBox);
    for (int i = 1; i <= 4; ++i) strokeLayout->addWidget(SSOptStroke[i]);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Available Relays"), this), 0, 0);
    grid->addWidget(cboRelay, 0, 1, 1, 3);
    grid->addWidget(legBox, 1, 0);
    grid->addWidget(roundBox, 1, 1);
    grid->addWidget(strokeBox, 1, 2, 2, 1);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("Time"), this));
    timeRow->addWidget(TTime);
    grid->addLayout(timeRow, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSave[0]);
    buttons->addWidget(cmdSave[1]);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    installHelpKey(this);

    connect(cboRelay, &QComboBox::currentIndexChanged, this, &frmRelayLegs::relayChosen);
    LoadRelayCombo();
}

void frmRelayLegs::LoadRelayCombo() {
    m_relays.clear();
    if (m_ws.isOpen()) m_relays = results::LoadRelayCombo(m_ws.database(), m_meet, m_sex);
    QSignalBlocker block(cboRelay);
    cboRelay->clear();
    for (const results::RelayChoice& r : m_relays) cboRelay->addItem(r.text);
    cboRelay->setCurrentIndex(m_relays.isEmpty() ? -1 : 0);
    block.unblock();
    relayChosen(cboRelay->currentIndex());
    RelayI_R.clear();
    RelayF_P.clear();
}

void frmRelayLegs::relayChosen(int index) {
    if (index < 0 || index >= m_relays.size()) return;
    const int stroke = results::relayStroke(m_relays[index].text);
    if (stroke > 0) {
        for (int i = 1; i <= 4; ++i) SSOptStroke[i]->setEnabled(false);
        SSOptStroke[stroke]->setEnabled(true);
        SSOptStroke[stroke]->setChecked(true);
    } else {
        for (int i = 1; i <= 4; ++i) SSOptStroke[i]->setEnabled(true);
        // The leg's stroke of a medley relay is the user's choice.
        m_strokes->setExclusive(false);
        for (int i = 1; i <= 4; ++i) SSOptStroke[i]->setChecked(false);
        m_strokes->setExclusive(true);
        RelayStroke = 0;
    }
}

bool frmRelayLegs::TTime_LostFocus() {
    const QString text = TTime->text().trimmed();
    TTime->setText(text);
    if (text.isEmpty()) return true;
    if (!results::timeCharactersOk(text)) {
        MsgBox(results::invalidTimeCharacters());
        QTimer::singleShot(0, TTime, [this] { TTime->setFocus(); });
        return false;
    }
    QString digits = text;
    TTime->setText(basUtil::NormalizeTime(digits));
    return true;
}

bool frmRelayLegs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TTime) {
        if (event->type() == QEvent::FocusIn) QTimer::singleShot(0, TTime, [this] { TTime->selectAll(); });
        if (event->type() == QEvent::FocusOut && isVisible()) TTime_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void frmRelayLegs::cmdOK() {
    const QString missing = results::relayChoiceMessage(RelayI_R, RelayF_P, RelayStroke);
    if (!missing.isEmpty()) {
        MsgBox(missing);
        return;
    }
    const QString typed = TTime->text().trimmed();
    if (!results::timeCharactersOk(typed)) {
        MsgBox(results::invalidTimeCharacters());
        TTime->setFocus();
        return;
    }
    QString copy = typed;
    qint32 score = 0;
    QString ex, course;
    quint8 status = 0;
    if (!basUtil::ParseResultTime(copy, score, ex, course, quint8(RelayStroke), status) || status != 0) {
        MsgBox(QStringLiteral("Please enter a valid time"));
        return;
    }
    const int index = cboRelay->currentIndex();
    if (index < 0 || index >= m_relays.size() || !m_ws.isOpen()) return;
    results::RelayLeg leg;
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
    if (!results::SaveRelayLeg(m_ws.database(), m_ws.session(), prompt(), leg)) {
        MsgBox(QStringLiteral("Error trying to save result."));
        return;
    }
    accept();
}

} // namespace kvr
