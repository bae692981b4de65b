#pragma once

#include "core/workouts/reports/StatsBuilder.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace Ui {
class frmWorkoutRptStats;
}

namespace kvr {

class DateBox;
class Workspace;

// "Workout Statistics": the report type, units, cycle length and date range, all or chosen users;
// prints a table per user with one line per cycle. The choices stay for the next showing.
class frmWorkoutRptStats : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutRptStats(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutRptStats() override;

    // Shows the window modally when there are workouts.
    static void showStats(Workspace& ws, QWidget* parent);
    // Forgets the choices kept between showings.

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Loads the users and code lists; false, after "No daily workouts have been created yet.", when
    // there are no workouts.
    bool Activate();
    bool cmdOK_Click();
    void cmdGrpSubGrp_Click();
    // The days box lost the focus: false (after its message) when the number is out of range.
    bool txtDays_LostFocus();
    basDKReports::StatsRequest request() const;
    void ShowStatsFrames();
    void keepChoices() const;
    void restoreChoices();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutRptStats> m_ui;
    XArrayObject m_users;
    QRadioButton* optGroupAll = nullptr;
    QRadioButton* optGroupSelected = nullptr;
    QPushButton* cmdGrpSubGrp = nullptr;
    QRadioButton* optStatType[5] = {};
    QRadioButton* optCourse[2] = {};
    QRadioButton* optYardMinute[2] = {};
    QGroupBox* fraCourse = nullptr;
    QGroupBox* fraData = nullptr;
    QLineEdit* txtDays = nullptr;
    DateBox* SSDateWkOut[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool m_closing = false; // leaving by Esc or Cancel: the days box is not checked any more
};

} // namespace kvr
