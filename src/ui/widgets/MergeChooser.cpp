/*
 * Runs a modal list dialog and reports the picked row as an index into the caller's targets. The
 * constructor fills the list in the order given and never sorts it, so a row number is that index.
 * The OK button's handler is the one place that stores the choice, and choose reads it once exec
 * returns.
 */
#include "ui/widgets/MergeChooser.h"

#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogKeys.h"
#include "ui/widgets/ProgramIcon.h"

#include <algorithm>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kvr {

MergeChooser::MergeChooser(const QString& title, const QString& source, const QStringList& targets, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("MergeChooser"));
    setWindowTitle(title);
    setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(this);
    auto* what = new QLabel(QStringLiteral("Merge:  ") + source, this);
    what->setObjectName(QStringLiteral("lblSource"));
    // Without this the label would guess the format, and a name holding something like <b> could
    // be drawn as markup.
    what->setTextFormat(Qt::PlainText);
    layout->addWidget(what);
    auto* into = new QLabel(QStringLiteral("&Into:"), this);
    layout->addWidget(into);
    lstTarget = new QListWidget(this);
    lstTarget->setObjectName(QStringLiteral("lstTarget"));
    lstTarget->addItems(targets);
    // Wide enough for the longest entry beside a scroll bar.
    lstTarget->setMinimumWidth(std::max(lstTarget->fontMetrics().averageCharWidth() * 48,
                                        lstTarget->sizeHintForColumn(0) + 2 * lstTarget->frameWidth() +
                                            lstTarget->verticalScrollBar()->sizeHint().width()));
    into->setBuddy(lstTarget);
    layout->addWidget(lstTarget);
    const QStringList captions{QStringLiteral("OK"), QStringLiteral("Cancel")};
    const ButtonArray buttons = ButtonArray::create(this, QStringLiteral("cmdOK"), captions, [this](int i) {
        // i is the position in captions: 0 is OK, 1 is Cancel. OK with no current row leaves the
        // dialog open, so an accepted dialog always holds a valid index.
        if (i == 0 && lstTarget->currentRow() >= 0) {
            m_chosen = lstTarget->currentRow();
            accept();
        } else if (i == 1) {
            reject();
        }
    });
    layout->addLayout(buttons.row());
    // Nothing to merge into: only Cancel.
    buttons[0]->setEnabled(!targets.isEmpty());
    if (!targets.isEmpty()) lstTarget->setCurrentRow(0);
    // A double click goes through the button, so it meets the same row check as OK.
    connect(lstTarget, &QListWidget::itemDoubleClicked, buttons[0], &QPushButton::click);
    acceptOnEnter(buttons[0]);
    startsAt(lstTarget);
}

int MergeChooser::choose(QWidget* parent, const QString& title, const QString& source, const QStringList& targets) {
    MergeChooser chooser(title, source, targets, parent);
    return chooser.exec() == QDialog::Accepted ? chooser.chosen() : -1;
}

} // namespace kvr
