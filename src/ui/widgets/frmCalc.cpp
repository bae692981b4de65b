#include "ui/widgets/frmCalc.h"

#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "core/app/basUtil.h"
#include "platform_gui/help/HelpKey.h"
#include "platform_gui/help/HelpWindow.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>

namespace kvr {

namespace {

QLineEdit* makeBox(QWidget* parent, const QString& name, bool typed) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(!typed);
    if (!typed) box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QGroupBox* frameAround(QWidget* parent, const QString& caption, QWidget* content) {
    auto* frame = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(content);
    return frame;
}

} // namespace

frmCalc::frmCalc(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCalc"));
    installHelpKey(this);
    setWindowTitle(QStringLiteral("Time Calculator"));
    setModal(false);
    // Above every other window while the user works in the results and entry windows.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);

    m_txtFrom[0] = makeBox(this, QStringLiteral("txtFrom(0)"), true);
    m_txtFrom[1] = makeBox(this, QStringLiteral("txtFrom(1)"), true);
    m_txtSum = makeBox(this, QStringLiteral("txtSum"), false);
    m_txtDiff = makeBox(this, QStringLiteral("txtDiff"), false);
    m_txtDivide = makeBox(this, QStringLiteral("txtDivide"), true);
    m_txtAverage = makeBox(this, QStringLiteral("txtAverage"), false);
    m_cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdCalc(1)"));
    m_cmdExit->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(frameAround(this, QStringLiteral("Time 1"), m_txtFrom[0]), 0, 0);
    grid->addWidget(frameAround(this, QStringLiteral("Time 2"), m_txtFrom[1]), 0, 1);
    grid->addWidget(frameAround(this, QStringLiteral("Sum"), m_txtSum), 1, 0);
    grid->addWidget(frameAround(this, QStringLiteral("Difference"), m_txtDiff), 1, 1);
    grid->addWidget(frameAround(this, QStringLiteral("Divide by"), m_txtDivide), 2, 0);

    auto* averageBox = new QWidget(this);
    auto* averageLayout = new QVBoxLayout(averageBox);
    averageLayout->setContentsMargins(0, 0, 0, 0);
    auto* lblAverage = new QLabel(QStringLiteral("Average"), averageBox);
    lblAverage->setObjectName(QStringLiteral("lblAverage"));
    averageLayout->addWidget(lblAverage);
    averageLayout->addWidget(m_txtAverage);
    grid->addWidget(averageBox, 2, 1, Qt::AlignBottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    setTabOrder(m_txtFrom[0], m_txtFrom[1]);
    setTabOrder(m_txtFrom[1], m_txtDivide);
    setTabOrder(m_txtDivide, m_cmdExit);
    for (QLineEdit* box : {m_txtFrom[0], m_txtFrom[1], m_txtDivide})
        box->installEventFilter(this);

    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::close);
}

void frmCalc::Calc() {
    m_difference = std::abs(m_score[0] - m_score[1]);
    m_sum = m_score[0] + m_score[1];
    m_txtDiff->setText(basUtil::ScoreToTime(m_difference, true));
    m_txtSum->setText(basUtil::ScoreToTime(m_sum, true));
    const double count = vb::Val(m_txtDivide->text());
    if (count > 0) showAverage(count);
}

void frmCalc::showAverage(double count) {
    m_txtAverage->setText(basUtil::ScoreToTime(vb::CLng(m_score[0] / count), true));
}

void frmCalc::txtFrom_LostFocus(int index) {
    basErrors::guarded(
        QStringLiteral("frmCalc.txtFrom_LostFocus"),
        [&] {
            QLineEdit* box = m_txtFrom.at(index);
            QString typed = box->text();
            const QString normal = basUtil::NormalizeTime(typed);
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
            if (vb::Val(m_txtDivide->text()) == 0) m_txtDivide->setText(QStringLiteral("1"));
            // A negative count has no meaning as a number of laps: the average stays as it is.
            const double count = vb::Val(m_txtDivide->text());
            if (count > 0) showAverage(count);
        },
        [] {});
    m_txtFrom[0]->setFocus(Qt::OtherFocusReason);
}

bool frmCalc::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves on as Tab does; the key goes no further.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // Leaving a box; a context menu over it is not leaving it.
        if (watched == m_txtFrom[0]) txtFrom_LostFocus(0);
        if (watched == m_txtFrom[1]) txtFrom_LostFocus(1);
        if (watched == m_txtDivide) txtDivide_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void frmCalc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_txtFrom[0]->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace kvr
