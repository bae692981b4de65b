/*
 * Works out the sum, difference and average of two times whenever the keyboard leaves an input
 * box. An event filter on the three input boxes turns FocusOut into txtFrom_LostFocus or
 * txtDivide_LostFocus; the former tidies the typed time, stores its score and reruns Calc. The
 * handlers share m_score, so a time box not yet left counts with its last stored score, 0 at
 * first.
 */
#include "ui/widgets/frmCalc.h"

#include "ui/widgets/DialogKeys.h"

#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"
#include "ui/widgets/ControlArray.h"
#include "ui_frmCalc.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <cstdlib>

namespace kvr {

frmCalc::frmCalc(QWidget* parent) : QDialog(parent), m_ui(new Ui::frmCalc) {
    m_ui->setupUi(this);
    nameArrays(this);
    installHelpKey(this);
    // Above every other window while the user works in the results and entry windows.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    m_txtFrom = {m_ui->txtFrom__0, m_ui->txtFrom__1};
    m_txtSum = m_ui->txtSum;
    m_txtDiff = m_ui->txtDiff;
    m_txtDivide = m_ui->txtDivide;
    m_txtAverage = m_ui->txtAverage;
    m_cmdExit = m_ui->cmdCalc__1;
    // Enter moves on as Tab does; leaving a box works out its figures.
    for (QLineEdit* box : {m_txtFrom[0], m_txtFrom[1], m_txtDivide}) {
        enterMovesOn(box);
        box->installEventFilter(this);
    }

    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::close);
}

// Defaulted here because the unique_ptr needs the complete Ui::frmCalc to delete it.
frmCalc::~frmCalc() = default;

void frmCalc::Calc() {
    // The order of the times does not matter: scores 6000 and 6550 give 550 either way round.
    m_difference = std::abs(m_score[0] - m_score[1]);
    m_sum = m_score[0] + m_score[1];
    m_txtDiff->setText(basUtil::ScoreToTime(m_difference, true));
    m_txtSum->setText(basUtil::ScoreToTime(m_sum, true));
    const double count = vb::Val(m_txtDivide->text());
    // With a blank, zero or negative count the average box keeps its earlier text.
    if (count > 0) showAverage(count);
}

void frmCalc::showAverage(double count) {
    // The double count makes this a real division before rounding: 10000 / 3 gives 3333.33, shown
    // as 3333 hundredths.
    m_txtAverage->setText(basUtil::ScoreToTime(vb::CLng(m_score[0] / count), true));
}

void frmCalc::txtFrom_LostFocus(int index) {
    basErrors::guarded(
        QStringLiteral("frmCalc.txtFrom_LostFocus"),
        [&] {
            QLineEdit* box = m_txtFrom.at(index);
            QString typed = box->text();
            const QString normal = basUtil::NormalizeTime(typed);
            // The box shows the same normalised text that is scored below.
            box->setText(normal);
            QString text = normal;
            m_score[index] = basUtil::TimeToScore(text);
            Calc();
        },
        [] {});
}

void frmCalc::txtDivide_LostFocus() {
    basErrors::guarded(
        QStringLiteral("frmCalc.txtDivide_LostFocus"),
        [&] {
            // A blank or zero count becomes 1, which makes the average equal to Time 1.
            if (vb::Val(m_txtDivide->text()) == 0) m_txtDivide->setText(QStringLiteral("1"));
            // A negative count has no meaning as a number of laps: the average stays as it is.
            const double count = vb::Val(m_txtDivide->text());
            if (count > 0) showAverage(count);
        },
        [] {});
    // Runs whatever the count was, so leaving the count box leads back to Time 1.
    m_txtFrom[0]->setFocus(Qt::OtherFocusReason);
}

bool frmCalc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving a box; a context menu over it is not leaving it.
        if (watched == m_txtFrom[0]) txtFrom_LostFocus(0);
        if (watched == m_txtFrom[1]) txtFrom_LostFocus(1);
        if (watched == m_txtDivide) txtDivide_LostFocus();
    }
    // The event still goes on to the box, which needs it for its own focus handling.
    return QDialog::eventFilter(watched, event);
}

void frmCalc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the focus is reset on showing; texts and scores from earlier use stay.
    m_txtFrom[0]->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace kvr
