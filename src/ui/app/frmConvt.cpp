#include "ui/app/frmConvt.h"

#include "core/session/ConversionSettings.h"
#include "core/session/Options.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "platform/help/HelpKey.h"
#include "platform/prompt/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace kvr {

namespace {

constexpr int kStraight = 6;
constexpr double kMaxStraight = 0.1;

QLabel* text(QWidget* parent, const QString& caption) {
    auto* label = new QLabel(caption, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

frmConvt::frmConvt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmConvt"));
    setWindowTitle(QStringLiteral("Course Conversion Setup"));
    setModal(true);
    installHelpKey(this);

    for (int i = 0; i < 9; ++i) {
        txtConvert[i] = new QLineEdit(this);
        txtConvert[i]->setObjectName(QStringLiteral("txtConvert(%1)").arg(i));
        txtConvert[i]->setMaximumWidth(80);
    }

    // Yards and short-course metres
    auto* yards = new QGroupBox(QStringLiteral("Yards to SC Meters -and- SC Meters to Yards Conversion Factors"), this);
    auto* yardsLayout = new QHBoxLayout(yards);
    yardsLayout->addWidget(txtConvert[0]);
    yardsLayout->addWidget(
        text(yards, QStringLiteral("Enter a factor to be used to convert Yard times to SC Meters and vice-versa. "
                                   "(Multiply Yards by factor to get SC Meters and divide SC Meters by factor to get "
                                   "Yards.)")),
        1);

    // Turn factors
    auto* turns = new QGroupBox(QStringLiteral("SC Meters to / from LC Meters Turn Factors"), this);
    auto* turnGrid = new QGridLayout(turns);
    const QString strokes[5] = {QStringLiteral("Freestyle"), QStringLiteral("Backstroke"),
                                QStringLiteral("Breaststroke"), QStringLiteral("Butterfly"),
                                QStringLiteral("Individual Medley")};
    for (int i = 0; i < 5; ++i) {
        turnGrid->addWidget(text(turns, strokes[i]), i, 0);
        turnGrid->addWidget(txtConvert[1 + i], i, 1);
        turnGrid->addWidget(text(turns, QStringLiteral("seconds for each extra turn")), i, 2);
    }
    turnGrid->addWidget(text(turns, QStringLiteral("-OR- ")), 0, 3, 5, 1);
    auto* straight = new QVBoxLayout;
    straight->addWidget(text(turns, QStringLiteral("Straight Factor")));
    straight->addWidget(txtConvert[kStraight]);
    straight->addWidget(text(turns, QStringLiteral("applied to all Strokes")));
    straight->addWidget(text(turns, QStringLiteral("Typical straight turn factor is  .02  ( 2 %)")));
    turnGrid->addLayout(straight, 0, 4, 5, 1);
    auto* example = new QVBoxLayout;
    example->addWidget(text(turns, QStringLiteral("Add the turn factors when going from SC Meters to LC Meters. "
                                                  "Subtract the turn factors when going from LC Meters to SC Meters.  ")));
    for (const char* line : {"Freestyle Example (.8 seconds for extra turns):", "LC 200 Meters has 3 turns.",
                             "SC 200 Meters has 7 turns (4 extra turns).", "SC to LC add 3.2 seconds (.8 x 4 turns)",
                             "LC to SC subtract 3.2 seconds (.8 x 4 turns)", "2:00.00 SC converts to 2:03.20 LC"})
        example->addWidget(text(turns, QString::fromLatin1(line)));
    turnGrid->addLayout(example, 5, 0, 1, 5);

    // Long distances
    auto* distance = new QGroupBox(QStringLiteral("Long Distance Conversion Factors (Yards to/from Meters Only)"), this);
    auto* distanceGrid = new QGridLayout(distance);
    distanceGrid->addWidget(text(distance, QStringLiteral("500 Yards to 400 Meters and 1000 Yards  to 800 Meters:")), 0, 0);
    distanceGrid->addWidget(txtConvert[7], 0, 1);
    distanceGrid->addWidget(text(distance, QStringLiteral("Typical factor is 0.875")), 0, 2);
    distanceGrid->addWidget(text(distance, QStringLiteral("1650 Yards to 1500 Meters:")), 1, 0);
    distanceGrid->addWidget(txtConvert[8], 1, 1);
    distanceGrid->addWidget(text(distance, QStringLiteral("Typical factor is 1.006")), 1, 2);
    distanceGrid->addWidget(text(distance, QStringLiteral("Yards to Meters, multiply by conversion factor.")), 2, 0, 1, 3);
    distanceGrid->addWidget(text(distance, QStringLiteral("Meters to Yards, divide by conversion factor.")), 3, 0, 1, 3);
    distanceGrid->addWidget(text(distance, QStringLiteral("For these three long distance events, the conversion factor "
                                                          "is applied first then the selected turn factor is applied.")),
                            4, 0, 1, 3);

    // Results list preference
    auto* preference = new QGroupBox(QStringLiteral("Result Browser Conversion  Preference"), this);
    auto* preferenceLayout = new QHBoxLayout(preference);
    const QString options[2] = {QStringLiteral("LC Meters to Yards"), QStringLiteral("LC Meters to SC Meters")};
    for (int i = 0; i < 2; ++i) {
        SSOY2L[i] = new QRadioButton(options[i], preference);
        SSOY2L[i]->setObjectName(QStringLiteral("SSOY2L(%1)").arg(i));
        preferenceLayout->addWidget(SSOY2L[i]);
    }

    const QString buttons[2] = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdSave[i] = new QPushButton(buttons[i], this);
        cmdSave[i]->setObjectName(QStringLiteral("cmdSave(%1)").arg(i));
        cmdSave[i]->setAutoDefault(false);
        connect(cmdSave[i], &QPushButton::clicked, this, [this, i] { cmdSave_Click(i); });
        row->addWidget(cmdSave[i]);
    }
    auto* altC = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_C), this);
    connect(altC, &QShortcut::activated, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(yards);
    layout->addWidget(turns);
    layout->addWidget(distance);
    layout->addWidget(preference);
    layout->addLayout(row);

    connect(txtConvert[kStraight], &QLineEdit::textChanged, this, [this] { txtConvert_Change(kStraight); });
    Form_Load();
}

void frmConvt::Form_Load() {
    basUtil::GetOptions();
    const Session& s = session();
    for (int i = 0; i < 9; ++i) txtConvert[i]->setText(vb::CStr(s.gConvert[i]));
    SSOY2L[0]->setChecked(s.gY2L);
    SSOY2L[1]->setChecked(!s.gY2L);
}

void frmConvt::EnableTurnFactors(bool on) {
    for (int i = 1; i <= 5; ++i) txtConvert[i]->setEnabled(on);
}

void frmConvt::txtConvert_Change(int index) {
    if (index != kStraight) return;
    const double value = vb::Val(txtConvert[kStraight]->text());
    if (value == 0) {
        EnableTurnFactors(true);
    } else if (value <= kMaxStraight) {
        EnableTurnFactors(false);
    } else {
        MsgBox(QStringLiteral("Maximum allowable is 0.1 ( 10% )"), mb::OKOnly);
        txtConvert[kStraight]->setText(QStringLiteral("0"));
        EnableTurnFactors(true);
    }
}

void frmConvt::cmdSave_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    std::array<double, 9> values{};
    for (int i = 0; i < 9; ++i) values[i] = vb::Val(txtConvert[i]->text());
    const bool saved = basErrors::guarded(
        QStringLiteral("frmConvt.cmdSave_click"),
        [&] {
            basUtil::SaveConversionSettings(values, SSOY2L[0]->isChecked());
            return true;
        },
        [] { return false; });
    if (saved) accept();
}

} // namespace kvr
