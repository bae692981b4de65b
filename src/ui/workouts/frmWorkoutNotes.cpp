#include "ui/workouts/frmWorkoutNotes.h"

#include "core/session/Workspace.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/workouts/WorkoutWindowHelpers.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvr {

frmWorkoutNotes::frmWorkoutNotes(Workspace& ws, QWidget* parent) : QDialog(parent), m_ws(ws) {
    setObjectName(QStringLiteral("frmWorkoutNotes"));
    auto* layout = new QVBoxLayout(this);
    txtBoxNotes = new QPlainTextEdit(this);
    txtBoxNotes->setObjectName(QStringLiteral("txtBoxNotes"));
    layout->addWidget(txtBoxNotes);
    auto* row = new QHBoxLayout;
    row->addStretch();
    const char* captions[] = {"&OK", "&Cancel", "&Delete Text"};
    QPushButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        buttons[i]->setObjectName(QStringLiteral("cmdSave(%1)").arg(i));
        buttons[i]->setAutoDefault(false);
        row->addWidget(buttons[i]);
    }
    row->addStretch();
    layout->addLayout(row);
    connect(buttons[0], &QPushButton::clicked, this, &frmWorkoutNotes::ok);
    connect(buttons[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons[2], &QPushButton::clicked, this, &frmWorkoutNotes::deleteText);
    installHelpKey(this);
    resize(480, 320);
}

void frmWorkoutNotes::showEvent(QShowEvent* event) {
    setWindowTitle(CaptionText);
    load();
    QDialog::showEvent(event);
    basDKUtil::PositionForm(*this, 0.5f, 0.5f);
    txtBoxNotes->setFocus();
}

void frmWorkoutNotes::load() {
    QString notes, stamp;
    m_marker = basDKUtil::NotesMarker(WkPtr);
    if (!basDKUtil::ReadWorkoutNotes(m_ws.session(), WkPtr, notes, m_marker, stamp, Daily)) notes.clear();
    m_marker = basDKUtil::NotesMarker(WkPtr);
    txtBoxNotes->setPlainText(notes);
}

QString frmWorkoutNotes::text() const { return txtBoxNotes->toPlainText(); }
void frmWorkoutNotes::setText(const QString& text) { txtBoxNotes->setPlainText(text); }

void frmWorkoutNotes::deleteText() { txtBoxNotes->setPlainText(QStringLiteral(" ")); }

void frmWorkoutNotes::ok() {
    QString text = txtBoxNotes->toPlainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (!basDKUtil::AppendWorkoutNotes(m_ws.session(), text, m_marker, Daily)) {
        // The file could not be written: say so and keep the window, so the text is not lost.
        MsgBox(QStringLiteral("The notes could not be saved."));
        return;
    }
    accept();
}

} // namespace kvr
