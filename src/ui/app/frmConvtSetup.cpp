#include "ui/app/frmConvtSetup.h"

#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/session/ConversionSettings.h"
#include "core/session/Options.h"
#include "core/services/Workspace.h"
#include "ui/widgets/BoxFit.h"
#include "ui/widgets/ChildWindow.h"
#include "ui/widgets/DialogKeys.h"
#include "platform/prompt/Prompt.h"
#include "ui_frmConvtSetup.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

namespace kvr {

namespace {

constexpr int kStraight = 6;
constexpr double kMaxStraight = 0.1;
// The longest text a factor shows as a number's plain text ("-1.23456789012345E+308").
constexpr int kFactorChars = 22;

// The number typed in a factor box ("1.11", ".02", " 0.875 "); nothing when it is no number.
std::optional<double> factor(const QString& typed) {
    bool ok = false;
    const double value = QLocale::c().toDouble(typed.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

frmConvtSetup::frmConvtSetup(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmConvtSetup) {
    // A modal window: the helper gives its keys (Esc, Alt+C, F1).
    new ChildWindow(this, nullptr, Follow::Nothing);
    m_ui->setupUi(this);
    nameArrays(this);

    // A factor box takes the longest text a factor shows; the fitting makes it wide enough for it.
    for (int i = 0; i < 9; ++i) {
        txtConvert[i] = findChild<QLineEdit*>(arrayName(QStringLiteral("txtConvert"), i));
        txtConvert[i]->setMaxLength(kFactorChars);
    }
    // On a narrow screen the straight factor goes below the turn factors.
    stackWhenShort(m_ui->turnRow);
    m_y2l = OptionArray::find(this, QStringLiteral("SSOY2L"));
    for (int i = 0; i < 2; ++i) SSOY2L[i] = m_y2l[i];
    m_buttons = ButtonArray::find(this, QStringLiteral("cmdSave"), [this](int i) { cmdSave_Click(i); });
    // Enter in a factor leaves it (its check runs) and presses OK, which keeps it.
    acceptOnEnter(m_buttons[0]);
    for (int i = 0; i < 2; ++i) cmdSave[i] = m_buttons[i];

    connect(txtConvert[kStraight], &QLineEdit::textChanged, this, [this] { txtConvert_Change(kStraight); });
    Form_Load();
}

frmConvtSetup::~frmConvtSetup() = default;

void frmConvtSetup::Form_Load() {
    sessions::GetOptions(m_ws.session());
    const Session& s = m_ws.session();
    for (int i = 0; i < 9; ++i) txtConvert[i]->setText(vb::CStr(s.gConvert[i]));
    m_y2l.select(s.gY2L ? 0 : 1);
}

void frmConvtSetup::EnableTurnFactors(bool on) {
    for (int i = 1; i <= 5; ++i) txtConvert[i]->setEnabled(on);
}

void frmConvtSetup::txtConvert_Change(int index) {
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

void frmConvtSetup::cmdSave_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    std::array<double, 9> values{};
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
    const bool saved = basErrors::guarded(
        QStringLiteral("frmConvt.cmdSave_click"),
        [&] {
            sessions::SaveConversionSettings(m_ws.session(), values, SSOY2L[0]->isChecked());
            return true;
        },
        [] { return false; });
    if (saved) accept();
}

} // namespace kvr
