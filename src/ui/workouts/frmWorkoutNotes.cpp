/*
 * Edits the notes of one workout in a text box and passes the text to the notes writer when the
 * first button is pressed. WkPtr, CaptionText and Daily must be set before the window is shown,
 * because showEvent reads them for the title and the load. load also sets m_marker, which ok hands
 * over with the text. The dialog ends as accepted only after the write succeeds.
 */
#include "ui/workouts/frmWorkoutNotes.h"

#include "core/services/Workspace.h"
#include "core/workouts/engine/WorkoutFiles.h"
#include "core/workouts/engine/WorkoutNotes.h"
#include "platform_gui/help/HelpKey.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/workouts/WorkoutWindowHelpers.h"
#include "ui_frmWorkoutNotes.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace kvr {

frmWorkoutNotes::frmWorkoutNotes(Workspace& ws, QWidget* parent)
    : QDialog(parent), m_ws(ws), m_ui(new Ui::frmWorkoutNotes) {
    m_ui->setupUi(this);
    nameArrays(this);
    txtBoxNotes = m_ui->txtBoxNotes;
    connect(m_ui->cmdSave__0, &QPushButton::clicked, this, &frmWorkoutNotes::ok);
    connect(m_ui->cmdSave__1, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->cmdSave__2, &QPushButton::clicked, this, &frmWorkoutNotes::deleteText);
    installHelpKey(this);
}

frmWorkoutNotes::~frmWorkoutNotes() = default;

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
    // The marker is built again from WkPtr, so the later save does not depend on what the read
    // left in m_marker.
    m_marker = basDKUtil::NotesMarker(WkPtr);
    txtBoxNotes->setPlainText(notes);
}

// Nothing is written here: the box is left holding one space, and that reaches the file only
// through ok.
void frmWorkoutNotes::deleteText() { txtBoxNotes->setPlainText(QStringLiteral(" ")); }

void frmWorkoutNotes::ok() {
    QString text = txtBoxNotes->toPlainText();
    // Line ends are brought down to \n before being widened, so text that already holds \r\n does
    // not turn into \r\r\n.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Characters the notes file cannot hold are named before anything is written in their place.
    if (const QString lost = basDKUtil::NotesCharactersLost(text); !lost.isEmpty()) {
        const QString question = QStringLiteral("These characters cannot be kept in the notes file:\r\n") + lost +
                                 QStringLiteral("\r\n\r\nSave the notes with them replaced?");
        if (MsgBox(question, mb::YesNo | mb::Question, QStringLiteral("Workout Notes")) != MsgResult::Yes) {
            txtBoxNotes->setFocus();
            return;
        }
    }
    if (QString failure; !basDKUtil::AppendWorkoutNotes(m_ws.session(), text, m_marker, Daily, &failure)) {
        // The file could not be written: say which and why, and keep the window so the text is not lost.
        MsgBox(basDKUtil::files::notSavedMessage("The notes", failure));
        return;
    }
    accept();
}

} // namespace kvr
