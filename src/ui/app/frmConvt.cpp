/*
 * Lets the user edit the nine course conversion factors and the result browser's conversion
 * preference. The constructor builds the controls in code, connects the straight factor's check
 * and then has Form_Load fill the boxes from the session. While the user types, the straight
 * factor switches the five stroke factors on or off. OK parses all nine boxes before it saves
 * anything, so a refused entry leaves the stored settings as they were.
 */
#include "ui/app/frmConvt.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/session/ConversionSettings.h"
#include "core/session/Options.h"
#include "core/session/Workspace.h"
#include "ui/widgets/ChildWindow.h"
#include "platform/prompt/Prompt.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kvr {

namespace {

// Index of the straight turn factor in txtConvert and in the session's gConvert, which share one
// order: 0 is yards to SC metres, 1 to 5 the strokes, 6 the straight factor, 7 and 8 the long
// distances. Moving a box means moving its stored value too.
constexpr int kStraight = 6;
// The largest straight factor accepted, as a fraction: 0.1 is 10 %, so the typical 2 % is typed as
// .02.
constexpr double kMaxStraight = 0.1;

QLabel* text(QWidget* parent, const QString& caption, bool wrap = false) {
    auto* label = new QLabel(caption, parent);
    label->setWordWrap(wrap);
    return label;
}

// The number typed in a factor box ("1.11", ".02", " 0.875 "); nothing when it is no number.
std::optional<double> factor(const QString& typed) {
    bool ok = false;
    // The C locale makes the point the decimal sign whatever the system's settings are.
    const double value = QLocale::c().toDouble(typed.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

frmConvt::frmConvt(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmConvt"));
    setWindowTitle(QStringLiteral("Course Conversion Setup"));
    setModal(true);
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);

    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("0.00000")) + 16;
    // The boxes exist before the groups that show them. Their first parent is the dialog; the
    // layouts move each one into its group box later.
    for (int i = 0; i < 9; ++i) {
        txtConvert[i] = new QLineEdit(this);
        txtConvert[i]->setObjectName(arrayName(QStringLiteral("txtConvert"), i));
        txtConvert[i]->setFixedWidth(boxWidth);
        txtConvert[i]->setAlignment(Qt::AlignRight);
    }

    // Yards and short-course metres
    auto* yards = new QGroupBox(QStringLiteral("Yards to SC Meters -and- SC Meters to Yards Conversion Factors"), this);
    auto* yardsLayout = new QHBoxLayout(yards);
    yardsLayout->addWidget(txtConvert[0], 0, Qt::AlignTop);
    yardsLayout->addWidget(
        text(yards,
             QStringLiteral("Enter a factor to be used to convert Yard times to SC Meters and vice-versa. "
                            "(Multiply Yards by factor to get SC Meters and divide SC Meters by factor to get "
                            "Yards.)"),
             true),
        1);

    // Turn factors: the five strokes, or one straight factor; the rule and its worked example below.
    auto* turns = new QGroupBox(QStringLiteral("SC Meters to / from LC Meters Turn Factors"), this);
    // Has no parent yet: its widgets settle in the group when turnLayout takes the grid in below.
    auto* turnGrid = new QGridLayout;
    const QString strokes[5] = {QStringLiteral("Freestyle"), QStringLiteral("Backstroke"),
                                QStringLiteral("Breaststroke"), QStringLiteral("Butterfly"),
                                QStringLiteral("Individual Medley")};
    for (int i = 0; i < 5; ++i) {
        turnGrid->addWidget(text(turns, strokes[i]), i, 0);
        // Row i shows box 1 + i, because box 0 belongs to the yards group: Butterfly, row 3, is
        // txtConvert[4].
        turnGrid->addWidget(txtConvert[1 + i], i, 1);
        turnGrid->addWidget(text(turns, QStringLiteral("seconds for each extra turn")), i, 2);
    }
    auto* orLabel = text(turns, QStringLiteral("-OR- "));
    orLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Spans all five stroke rows, so the "or" stands between the stroke column and the straight
    // factor.
    turnGrid->addWidget(orLabel, 0, 3, 5, 1, Qt::AlignCenter);
    auto* straight = new QVBoxLayout;
    straight->addWidget(text(turns, QStringLiteral("Straight Factor")));
    straight->addWidget(txtConvert[kStraight]);
    straight->addWidget(text(turns, QStringLiteral("applied to all Strokes")));
    straight->addWidget(text(turns, QStringLiteral("Typical straight turn factor is  .02  ( 2 %)")));
    straight->addStretch();
    turnGrid->addLayout(straight, 0, 4, 5, 1);
    turnGrid->setColumnMinimumWidth(3, 40);
    // Column 5 holds nothing; it takes the spare width and keeps the other columns together on the
    // left.
    turnGrid->setColumnStretch(5, 1);

    auto* example = new QVBoxLayout;
    example->setSpacing(2);
    // The rule in two lines of its own: a wrapped text inside the nested layouts would be clipped.
    example->addWidget(text(turns, QStringLiteral("Add the turn factors when going from SC Meters to LC Meters. ")));
    example->addWidget(text(turns, QStringLiteral("Subtract the turn factors when going from LC Meters to SC Meters.  ")));
    auto* exampleTitle = text(turns, QStringLiteral("Freestyle Example (.8 seconds for extra turns):"));
    exampleTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    example->addSpacing(4);
    example->addWidget(exampleTitle);
    // Fixed text: the figures do not follow what is typed in the boxes. The 0.8 seconds for each
    // of the 4 extra turns make the 3.2 seconds by which 2:00.00 becomes 2:03.20.
    for (const char* line : {"LC 200 Meters has 3 turns.", "SC 200 Meters has 7 turns (4 extra turns).",
                             "SC to LC add 3.2 seconds (.8 x 4 turns)", "LC to SC subtract 3.2 seconds (.8 x 4 turns)",
                             "2:00.00 SC converts to 2:03.20 LC"}) {
        QLabel* l = text(turns, QString::fromLatin1(line));
        l->setIndent(16);
        example->addWidget(l);
    }
    auto* turnLayout = new QVBoxLayout(turns);
    turnLayout->addLayout(turnGrid);
    turnLayout->addSpacing(6);
    turnLayout->addLayout(example);

    // Long distances
    auto* distance = new QGroupBox(QStringLiteral("Long Distance Conversion Factors (Yards to/from Meters Only)"), this);
    auto* distanceGrid = new QGridLayout(distance);
    distanceGrid->addWidget(text(distance, QStringLiteral("500 Yards to 400 Meters and 1000 Yards  to 800 Meters:")), 0, 0);
    // With 0.875, a 500 yards time of 5:00.00 (300 seconds) stands for 262.5 seconds, or 4:22.50,
    // over 400 metres by the rule given in this group.
    distanceGrid->addWidget(txtConvert[7], 0, 1);
    distanceGrid->addWidget(text(distance, QStringLiteral("Typical factor is 0.875")), 0, 2);
    distanceGrid->addWidget(text(distance, QStringLiteral("1650 Yards to 1500 Meters:")), 1, 0);
    distanceGrid->addWidget(txtConvert[8], 1, 1);
    distanceGrid->addWidget(text(distance, QStringLiteral("Typical factor is 1.006")), 1, 2);
    distanceGrid->addWidget(text(distance, QStringLiteral("Yards to Meters, multiply by conversion factor.")), 2, 0, 1, 3);
    distanceGrid->addWidget(text(distance, QStringLiteral("Meters to Yards, divide by conversion factor.")), 3, 0, 1, 3);
    distanceGrid->addWidget(text(distance,
                                 QStringLiteral("For these three long distance events, the conversion factor "
                                                "is applied first then the selected turn factor is applied."),
                                 true),
                            4, 0, 1, 3);
    distanceGrid->setColumnStretch(2, 1);

    // Results list preference
    auto* preference = new QGroupBox(QStringLiteral("Result Browser Conversion  Preference"), this);
    auto* preferenceLayout = new QHBoxLayout(preference);
    // The order matters: button 0 stands for gY2L true and button 1 for false, both on loading and
    // on saving.
    m_y2l = OptionArray::create(preference, QStringLiteral("SSOY2L"),
                                {QStringLiteral("LC Meters to Yards"), QStringLiteral("LC Meters to SC Meters")});
    for (int i = 0; i < 2; ++i) {
        SSOY2L[i] = m_y2l[i];
        preferenceLayout->addWidget(SSOY2L[i]);
    }
    preferenceLayout->addStretch();

    // The position is the index that cmdSave_Click receives: 0 for OK, 1 for Cancel.
    m_buttons = ButtonArray::create(this, QStringLiteral("cmdSave"), {QStringLiteral("OK"), QStringLiteral("Cancel")},
                                    [this](int i) { cmdSave_Click(i); });
    for (int i = 0; i < 2; ++i) cmdSave[i] = m_buttons[i];

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(yards);
    layout->addWidget(turns);
    layout->addWidget(distance);
    layout->addWidget(preference);
    layout->addLayout(m_buttons.row());
    // Wrapped texts get the height their width needs: the window is never smaller than its layout.
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    setMinimumWidth(560);

    // Connected before Form_Load, so that loading a stored straight factor such as 0.02 also
    // disables the stroke boxes.
    connect(txtConvert[kStraight], &QLineEdit::textChanged, this, [this] { txtConvert_Change(kStraight); });
    Form_Load();
}

void frmConvt::Form_Load() {
    // Refreshes the session's options first; the factors below are read from that session.
    basUtil::GetOptions(m_ws.session());
    const Session& s = m_ws.session();
    for (int i = 0; i < 9; ++i) txtConvert[i]->setText(vb::CStr(s.gConvert[i]));
    m_y2l.select(s.gY2L ? 0 : 1);
}

void frmConvt::EnableTurnFactors(bool on) {
    // A disabled box keeps its text, and OK still reads and saves it, so the stroke factors
    // survive while a straight factor is in use.
    for (int i = 1; i <= 5; ++i) txtConvert[i]->setEnabled(on);
}

void frmConvt::txtConvert_Change(int index) {
    if (index != kStraight) return;
    // Runs at each change of the text, so a half-typed number is judged too: "0.0" on the way to
    // "0.02" is still 0 and leaves the stroke boxes enabled.
    const double value = vb::Val(txtConvert[kStraight]->text());
    // Zero means that no straight factor is set, and the strokes' own factors can be edited.
    if (value == 0) {
        EnableTurnFactors(true);
    } else if (value <= kMaxStraight) {
        EnableTurnFactors(false);
    } else {
        // Reached by a percentage typed as such: "2" for 2 % is above 0.1.
        MsgBox(QStringLiteral("Maximum allowable is 0.1 ( 10% )"), mb::OKOnly);
        // Changing the text calls this method again; that inner call sees 0 and takes the first
        // branch, so the message is not repeated.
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
    // Stops at the first box that is no number, puts the cursor there with its text selected, and
    // returns before anything is saved.
    for (int i = 0; i < 9; ++i) {
        const std::optional<double> value = factor(txtConvert[i]->text());
        if (!value) {
            // A factor that is no number is refused, not stored as 0.
            MsgBox(QStringLiteral("Each conversion factor must be a number (for example 1.11)."), mb::OKOnly);
            txtConvert[i]->setFocus();
            txtConvert[i]->selectAll();
            return;
        }
        values[i] = *value;
    }
    // The fallback's false keeps the dialog open with the typed values still in the boxes; only a
    // true result closes it.
    const bool saved = basErrors::guarded(
        QStringLiteral("frmConvt.cmdSave_click"),
        [&] {
            basUtil::SaveConversionSettings(m_ws.session(), values, SSOY2L[0]->isChecked());
            return true;
        },
        [] { return false; });
    if (saved) accept();
}

} // namespace kvr
