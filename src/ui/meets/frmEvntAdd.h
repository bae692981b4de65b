#pragma once

#include "core/meets/EventEditor.h"
#include "core/meets/MeetEditor.h"
#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <QVariant>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace Ui {
class frmEvntAdd;
}

namespace kvr {

class Workspace;
class frmEvent;

// "Meet Event Maintenance": adds events to the meet of the events window (staying open for the next
// one, with the next free number proposed) or changes the event selected in the events window and
// steps through that window's list. Works on the meet and the kind of events the events window
// shows when it opens. Modal.
class frmEvntAdd : public QDialog {
    Q_OBJECT
public:
    frmEvntAdd(Workspace& ws, frmEvent& events, bool forEdit, QWidget* parent = nullptr);
    ~frmEvntAdd() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void done(int result) override;

private:
    // Set at the opening: an edit of the selected event (else adds), and of result events.
    const bool ForEdit;
    const bool ForResults;

    // OK: checks and writes the event; true when it was written.
    bool SaveEvent();
    // The held values: what a save writes.
    meets::EventInput input() const;
    // Moves to the previous (-1) or next (+1) event of the events list, unless changes are unsaved.
    void step(int direction);

    QLineEdit* txtNumber = nullptr;
    OptionArray SSOAge;
    QLineEdit* txtAge[2] = {};
    QLabel* lblAge = nullptr;
    QLabel* lblInfo = nullptr;
    OptionArray SSOptDist;
    QLineEdit* txtDist = nullptr;
    // Stroke codes 1-5; 6 and 7 (the two diving events) are shown only for a diving event.
    OptionArray SSOptStroke;
    OptionArray SSOSex;
    QCheckBox* chkRelay = nullptr;
    QLabel* lblIR = nullptr;
    QLabel* lblEvent = nullptr;
    QWidget* CSSpin1 = nullptr;
    QToolButton* cmdPrev = nullptr;
    QToolButton* cmdNext = nullptr;
    ButtonArray cmdSave;

    void LoadEventForm();
    void ShowEvent();
    void ClearForm();
    void DisableControls();
    void ageClicked(int index);
    void ageTyped(int box);
    void distanceClicked(int index);
    void strokeClicked(int index);
    void sexClicked(int index);
    void numberLeft();
    // Esc and Enter before the control with the keyboard: true when the key was taken.
    bool keyPreview(int key);

    Workspace& m_ws;
    frmEvent& m_events;
    const meets::MeetRecord m_meet; // the meet the events are added to or changed in
    std::unique_ptr<Ui::frmEvntAdd> m_ui;
    qint32 m_editing = 0;
    // Held values between the controls and the save.
    QVariant m_low, m_high;
    int m_distance = 0;
    int m_stroke = -1;
    QString m_sex;
    // The description line's parts.
    QString m_ageText, m_distText, m_strokeText, m_sexText;
    bool m_changed = false;
    bool m_locked = false;
    bool m_loading = false;
    bool m_closing = false;
};

} // namespace kvr
