#pragma once

#include "core/workouts/reports/LogbookBuilder.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class frmWorkoutRptLogBook;
}

namespace kvr {

class DateBox;
class Workspace;

// "Log Books": chooses the workouts the logbook prints (a date or number range, all or chosen
// users), one or two columns and the contents, and prints it. The choices stay for the next
// showing during the program's run; the chosen users are kept in the group selection file.
class frmWorkoutRptLogBook : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutRptLogBook(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutRptLogBook() override;

    // Shows the window modally when there are workouts; a workout number above 0 presets it to
    // that one workout.
    static void showLogBook(Workspace& ws, QWidget* parent, qint32 startNumber = 0);
    // Forgets the choices kept between showings.

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setStartNumber(qint32 number) { m_startNumber = number; }
    // Fills the window from the workouts; false, after "No workouts have been created yet.", when
    // there are none (the window is then not to be shown).
    bool Activate();

    // "Create Report": prints the logbook. True when it was printed.
    bool cmdOK_Click();
    // The group button: "Selected Users" first, then the user list.
    void cmdGrpSubGrp_Click();
    // The request the window's choices make.
    basDKReports::LogbookRequest request() const;

    void EnableRangeFields();
    void rangeTypeClicked();
    void keepChoices() const;
    void restoreChoices();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutRptLogBook> m_ui;
    qint32 m_startNumber = 0;
    int m_paceDistance = 50;
    bool m_rangeRead = false; // the dates and numbers shown were read from the open database
    XArrayObject m_users;

    QRadioButton* optLogBookType[2] = {};
    QLabel* lblWkOut[4] = {};
    DateBox* SSDateWkOut[2] = {};
    QLineEdit* txtWkNum[2] = {};
    QCheckBox* chkLogBook[8] = {};
    QRadioButton* optGroupAll = nullptr;
    QRadioButton* optGroupSelected = nullptr;
    QPushButton* cmdGrpSubGrp = nullptr;
    QRadioButton* optColumns[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kvr
