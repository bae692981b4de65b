#pragma once

#include "core/meets/EventEditor.h"
#include "ui/widgets/ControlArray.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kvr {

class Workspace;
class frmEvent;

// "Meet Event Maintenance": adds events to the current meet (staying open for the next one, with
// the next free number proposed) or changes the event selected in the events window. Works on the
// kind of events the events window shows. Modal.
class frmEvntAdd : public QDialog {
    Q_OBJECT
public:
    frmEvntAdd(Workspace& ws, frmEvent& events, bool forEdit, QWidget* parent = nullptr);
    ~frmEvntAdd() override;

    const bool ForEdit;
    const bool ForResults;

    // OK: checks and writes the event; true when it was written.
    bool SaveEvent();
    // The held values as the controls show them.
    meets::EventInput input() const;

    QLineEdit* txtNumber = nullptr;
    OptionArray SSOAge;
    QLineEdit* txtAge[2] = {};
    QLabel* lblAge = nullptr;
    OptionArray SSOptDist;
    QLineEdit* txtDist = nullptr;
    OptionArray SSOptStroke;
    OptionArray SSOSex;
    QCheckBox* chkRelay = nullptr;
    QLabel* lblEvent = nullptr;
    ButtonArray cmdSave;

private:
    void LoadEventForm();
    void ShowEvent();
    void ClearForm();
    void ageChanged();

    Workspace& m_ws;
    frmEvent& m_events;
    qint32 m_editing = 0;
};

} // namespace kvr
