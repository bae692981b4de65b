#pragma once

#include "core/meets/MeetEditor.h"
#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace Ui {
class frmMeetMaint;
}

namespace kvr {

class DateBox;
class Workspace;

// The meet editor ("Meet Maintenance"): adds a meet (ForEdit false) or edits the meet it was loaded
// with (ForEdit true): name, course rule, meet type, location, remarks and the start, end, age-up
// and since dates. OK saves through the core and makes the saved meet current; Cancel, Esc and
// Alt+C close without saving.
class frmMeetMaint : public QDialog {
    Q_OBJECT
public:
    explicit frmMeetMaint(Workspace& ws, QWidget* parent = nullptr);
    ~frmMeetMaint() override;

    bool ForEdit = false;
    // Fills the window for ForEdit: the fields of meet (the meet the window edits and saves), or the
    // defaults of a new meet. False when the meet to edit was not found (the window closes when shown).
    bool load(qint32 meet = 0);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // OK: saves; true when the meet was saved (the window then closes).
    bool SaveMeet();

    QLineEdit* txtName = nullptr;
    QComboBox* CSCboCourse = nullptr;
    QComboBox* CSCboMeetType = nullptr;
    QLineEdit* txtLocation = nullptr;
    QLineEdit* txtRemarks = nullptr;
    DateBox* SSDateCbo[4] = {};
    QCheckBox* SSChkSince = nullptr;

    void LoadFields(const meets::MeetRecord& record);
    void dateSet(int box);
    meets::MeetRecord input() const;

    Workspace& m_ws;
    qint32 m_meet = 0; // the meet edited
    ButtonArray SSComSave;
    bool m_notFound = false;
    int m_MtAgeUp = -1;
    std::unique_ptr<Ui::frmMeetMaint> m_ui;
};

} // namespace kvr
