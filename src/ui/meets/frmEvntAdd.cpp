#include "ui/meets/frmEvntAdd.h"

#include "core/app/Session.h"
#include "core/meets/MeetEditor.h"
#include "core/session/Workspace.h"
#include "platform/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/meets/frmEvent.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

namespace kvr {

frmEvntAdd::frmEvntAdd(Workspace& ws, frmEvent& events, bool forEdit, QWidget* parent)
    : QDialog(parent), ForEdit(forEdit), ForResults(events.ForResults), m_ws(ws), m_events(events) {
    setObjectName(QStringLiteral("frmEvntAdd"));
    setWindowTitle(QStringLiteral("Meet Event Maintenance") +
                   (ForResults ? QStringLiteral(" [Results]") : QStringLiteral(" [Entries]")));
    setWindowIcon(QIcon(QStringLiteral(":/program/KVR-E.png")));

    auto* numberFrame = new QGroupBox(QStringLiteral("Event "), this);
    auto* numberLayout = new QHBoxLayout(numberFrame);
    txtNumber = new QLineEdit(numberFrame);
    txtNumber->setObjectName(QStringLiteral("txtNumber"));
    txtNumber->setMaxLength(4);
    txtNumber->setMaximumWidth(txtNumber->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 12);
    connect(txtNumber, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) txtNumber->setText(t.toUpper());
    });
    connect(txtNumber, &QLineEdit::editingFinished, this, [this] {
        // Leaving for Cancel is no reason to complain about the number.
        if (cmdSave[1] && cmdSave[1]->hasFocus()) return;
        const meets::Outcome check = meets::checkNumberBox(txtNumber->text(), m_events.rows(), m_editing);
        if (check.ok) return;
        if (!check.message.isEmpty()) MsgBox(check.message);
        txtNumber->selectAll();
        txtNumber->setFocus();
    });
    numberLayout->addWidget(new QLabel(QStringLiteral("Event Number"), numberFrame));
    numberLayout->addWidget(txtNumber);
    lblEvent = new QLabel(numberFrame);
    lblEvent->setObjectName(QStringLiteral("lblEvent"));
    QFont bold = lblEvent->font();
    bold.setBold(true);
    lblEvent->setFont(bold);
    numberLayout->addWidget(lblEvent, 1);

    // Age range: 24 options and, for "Other", the typed ages.
    auto* ageFrame = new QGroupBox(QStringLiteral("Age Range"), this);
    QStringList ages = meets::ageOptionCaptions();
    SSOAge = OptionArray::create(ageFrame, QStringLiteral("SSOAge"), ages);
    auto* ageGrid = new QGridLayout(ageFrame);
    for (int i = 0; i < SSOAge.size(); ++i) ageGrid->addWidget(SSOAge[i], i % 8, i / 8);
    for (int i = 0; i < 2; ++i) {
        txtAge[i] = new QLineEdit(ageFrame);
        txtAge[i]->setObjectName(arrayName(QStringLiteral("txtAge"), i));
        txtAge[i]->setMaxLength(2);
        txtAge[i]->setValidator(new QIntValidator(0, 99, txtAge[i]));
        txtAge[i]->setMaximumWidth(txtAge[i]->fontMetrics().horizontalAdvance(QStringLiteral("9999")) + 12);
        txtAge[i]->setEnabled(false);
        connect(txtAge[i], &QLineEdit::textChanged, this, [this] { ShowEvent(); });
    }
    txtAge[0]->setToolTip(QStringLiteral("Enter 0 for an \"Under\" event"));
    txtAge[1]->setToolTip(QStringLiteral("Enter 99 for an \"Over\" event"));
    lblAge = new QLabel(ageFrame);
    lblAge->setObjectName(QStringLiteral("lblAge"));
    ageGrid->addWidget(new QLabel(QStringLiteral("Low Age"), ageFrame), 8, 0);
    ageGrid->addWidget(txtAge[0], 8, 1);
    ageGrid->addWidget(new QLabel(QStringLiteral("High Age"), ageFrame), 9, 0);
    ageGrid->addWidget(txtAge[1], 9, 1);
    ageGrid->addWidget(lblAge, 8, 2, 2, 1);
    connect(SSOAge.group(), &QButtonGroup::idClicked, this, [this] { ageChanged(); });

    auto* distFrame = new QGroupBox(QStringLiteral("Distance "), this);
    SSOptDist = OptionArray::create(distFrame, QStringLiteral("SSOptDist"), meets::distanceOptionCaptions());
    auto* distLayout = new QVBoxLayout(distFrame);
    for (int i = 0; i < SSOptDist.size(); ++i) distLayout->addWidget(SSOptDist[i]);
    txtDist = new QLineEdit(distFrame);
    txtDist->setObjectName(QStringLiteral("txtDist"));
    txtDist->setMaxLength(5);
    txtDist->setValidator(new QIntValidator(0, 99999, txtDist));
    txtDist->setEnabled(false);
    distLayout->addWidget(txtDist);
    connect(SSOptDist.group(), &QButtonGroup::idClicked, this, [this](int id) {
        txtDist->setEnabled(id == 10);
        ShowEvent();
    });
    connect(txtDist, &QLineEdit::textChanged, this, [this] { ShowEvent(); });

    auto* strokeFrame = new QGroupBox(QStringLiteral("Stroke "), this);
    SSOptStroke = OptionArray::create(strokeFrame, QStringLiteral("SSOptStroke"), meets::strokeOptionCaptions());
    auto* strokeLayout = new QVBoxLayout(strokeFrame);
    SSOptStroke[0]->hide(); // stroke codes start at 1
    for (int i = 1; i < SSOptStroke.size(); ++i) strokeLayout->addWidget(SSOptStroke[i]);
    strokeLayout->addStretch(1);
    connect(SSOptStroke.group(), &QButtonGroup::idClicked, this, [this] { ShowEvent(); });

    auto* sexFrame = new QGroupBox(QStringLiteral("Gender"), this);
    SSOSex = OptionArray::create(sexFrame, QStringLiteral("SSOSex"), meets::sexOptionCaptions());
    auto* sexLayout = new QVBoxLayout(sexFrame);
    for (int i = 0; i < SSOSex.size(); ++i) sexLayout->addWidget(SSOSex[i]);
    chkRelay = new QCheckBox(QStringLiteral("Relay Event"), sexFrame);
    chkRelay->setObjectName(QStringLiteral("chkRelay"));
    auto* lblIR = new QLabel(QStringLiteral("For adding Relay Legs"), sexFrame);
    lblIR->setObjectName(QStringLiteral("lblIR"));
    sexLayout->addWidget(chkRelay);
    sexLayout->addWidget(lblIR);
    sexLayout->addStretch(1);
    chkRelay->setVisible(ForResults);
    lblIR->setVisible(ForResults);
    connect(SSOSex.group(), &QButtonGroup::idClicked, this, [this] { ShowEvent(); });
    connect(chkRelay, &QCheckBox::toggled, this, [this] { ShowEvent(); });

    cmdSave = ButtonArray::create(this, QStringLiteral("cmdSave"), {QStringLiteral("&OK"), QStringLiteral("&Cancel")},
                                  [this](int i) {
                                      if (i == 1) return reject();
                                      SaveEvent();
                                  });

    auto* options = new QHBoxLayout;
    options->addWidget(ageFrame, 3);
    options->addWidget(distFrame, 1);
    options->addWidget(strokeFrame, 1);
    options->addWidget(sexFrame, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(numberFrame);
    layout->addLayout(options);
    layout->addLayout(cmdSave.row());
    installHelpKey(this);
    auto* altC = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    connect(altC, &QShortcut::activated, this, &QDialog::reject);

    if (ForEdit) {
        LoadEventForm();
    } else if (m_ws.isOpen()) {
        txtNumber->setText(QString::number(meets::GetHighestMtEv(m_ws.database(), ForResults, m_ws.currentMeet())));
    }
    ShowEvent();
}

frmEvntAdd::~frmEvntAdd() = default;

void frmEvntAdd::LoadEventForm() {
    const int row = m_events.selectedRow();
    if (row < 0) return;
    const meets::EventRow& e = m_events.rows()[row];
    m_editing = e.MtEvent;
    const meets::EventInput in = meets::loadEventInput(e);
    txtNumber->setText(in.numberText);
    SSOAge.select(in.ageOption);
    ageChanged();
    txtAge[0]->setText(in.lowText);
    txtAge[1]->setText(in.highText);
    const int dist = meets::distanceOptionCaptions().indexOf(QString::number(in.distance));
    SSOptDist.select(dist >= 0 ? dist : 10);
    txtDist->setEnabled(dist < 0);
    if (dist < 0) txtDist->setText(QString::number(in.distance));
    if (in.stroke >= 1 && in.stroke <= 5) SSOptStroke.select(in.stroke);
    SSOSex.select(QStringList{QStringLiteral("M"), QStringLiteral("F"), QStringLiteral("X")}.indexOf(in.sex));
    chkRelay->setChecked(in.relay);
}

void frmEvntAdd::ageChanged() {
    const bool other = SSOAge.selected() == 11;
    for (QLineEdit* box : txtAge) {
        box->setEnabled(other);
        if (!other) box->clear();
    }
    if (other && txtAge[0]->text().isEmpty() && txtAge[1]->text().isEmpty()) {
        txtAge[0]->setText(QStringLiteral("0"));
        txtAge[1]->setText(QStringLiteral("99"));
    }
    ShowEvent();
}

meets::EventInput frmEvntAdd::input() const {
    meets::EventInput in;
    in.numberText = txtNumber->text();
    in.ageOption = SSOAge.selected();
    in.lowText = txtAge[0]->text();
    in.highText = txtAge[1]->text();
    const int dist = SSOptDist.selected();
    in.distance = dist == 10 ? txtDist->text().toInt() : dist >= 0 ? meets::distanceOptionCaptions()[dist].toInt() : 0;
    in.stroke = SSOptStroke.selected() >= 1 ? SSOptStroke.selected() : -1;
    static const char* sexes[] = {"M", "F", "X"};
    in.sex = SSOSex.selected() >= 0 ? QString::fromLatin1(sexes[SSOSex.selected()]) : QString();
    in.relay = ForResults && chkRelay->isChecked();
    return in;
}

void frmEvntAdd::ShowEvent() {
    const meets::EventInput in = input();
    int low = 0, high = 99;
    QStringList parts;
    if (SSOSex.selected() >= 0) parts << meets::sexOptionCaptions()[SSOSex.selected()];
    if (in.ageOption == 11) {
        low = txtAge[0]->text().toInt();
        high = txtAge[1]->text().toInt();
        QString text;
        if (low == 0 && high == 99) text = QStringLiteral("Open");
        else if (low == 0 && high > 0) text = QString::number(high) + QStringLiteral(" and Under");
        else if (high == 99) text = QString::number(low) + QStringLiteral(" and Over");
        else if (low || high) text = QString::number(low) + QStringLiteral(" - ") + QString::number(high);
        lblAge->setText(text);
        parts << text;
    } else {
        lblAge->clear();
        if (in.ageOption >= 0) parts << meets::StripAmpersand(meets::ageOptionCaptions()[in.ageOption]);
    }
    if (in.distance > 0) parts << QString::number(in.distance);
    if (in.stroke >= 1) parts << meets::strokeOptionCaptions()[in.stroke];
    lblEvent->setText(parts.join(QLatin1Char(' ')) + (in.relay ? QStringLiteral(" Relay") : QString()));
}

void frmEvntAdd::ClearForm() {
    for (OptionArray* options : {&SSOptDist, &SSOptStroke}) {
        options->group()->setExclusive(false);
        for (int i = 0; i < options->size(); ++i) (*options)[i]->setChecked(false);
        options->group()->setExclusive(true);
    }
    txtDist->clear();
    txtDist->setEnabled(false);
    ShowEvent();
}

bool frmEvntAdd::SaveEvent() {
    if (!m_ws.isOpen()) return false;
    const std::optional<meets::MeetRecord> meet = meets::loadMeet(m_ws.database(), m_ws.currentMeet());
    if (!meet) return false;
    const meets::SaveEventResult result =
        meets::SaveEvent(m_ws.database(), prompt(), ForResults, meet->Meet, meet->Course, m_events.rows(), m_editing, input());
    if (!result.message.isEmpty()) MsgBox(result.message);
    if (!result.saved) {
        if (result.message == u"Bad Event Number") txtNumber->setFocus();
        return false;
    }
    m_events.GetEvents();
    for (int r = 0; r < m_events.rows().size(); ++r)
        if (m_events.rows()[r].MtEvent == result.mtEvent) m_events.selectRow(r);
    if (!ForEdit) {
        ClearForm();
        txtNumber->setText(QString::number(result.nextNumber));
    }
    return true;
}

} // namespace kvr
