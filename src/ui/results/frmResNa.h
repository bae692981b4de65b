#pragma once

#include "core/meets/ResultEntry.h"

#include <QWidget>
#include <memory>

class QLabel;
class QTableView;

namespace Ui {
class frmResNa;
}

namespace kvr {

class ChildWindow;
class ResNaAthleteModel;
class ResNaEventModel;
struct ResultCellEdit;
class Workspace;

// "Results by Name": one meet's individual results typed swimmer by swimmer. The swimmer grid lists
// the active swimmers; the event grid the meet's events of the selected swimmer's sex with a time,
// DQ and place cell for each round, each accepted cell written at once. Opens the splits editor,
// the relay-leg window, the meet results report and the time calculator. The window keeps to the
// meet it was opened for and closes with its database. A typed cell is stored for the swimmer, event
// and round it was typed in: before another swimmer is chosen, before F4 and F5 step, before a
// command and before the window closes (a refused entry is said; closing is never refused).
class frmResNa : public QWidget {
    Q_OBJECT
public:
    frmResNa(Workspace& ws, qint32 meet, QWidget* parent = nullptr);
    ~frmResNa() override;

signals:
    // "Exit to Main Form": the meets list that opened the window closes too.
    void exitToMainForm();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The swimmer list again, keeping the swimmer selected when still listed, else the current one.
    void GetAthletes();
    void GetEvents();
    void selectAthlete(int row);
    void selectEvent(int row);
    // F4 and F5: the previous and the next swimmer.
    void previousSwimmer();
    void nextSwimmer();

    // A click on a DQ cell: the mark toggled for the row's event of the swimmer shown.
    void clickDQ(int row, int column);
    // Stores a typed cell that is still open or waiting; false when one was refused (and said so).
    bool commitPending();

    // Commands.
    void ShowSplits(int column);
    void RelayLegs();
    void Print();
    void TimeCalc();
    void ExitToMainForm();

    void followed(int what);
    // The swimmers and the events read again (others changed them), the user kept in place.
    void reloadKeepingPlace();
    void refreshResults();
    // Writes one typed cell for the target it was typed for; false when refused (and said so).
    bool store(const ResultCellEdit& edit);
    // Stores the cells typed so far, in the order typed; false when one was refused.
    bool flushPending();
    int rowOfSwimmer(qint32 athlete) const;
    // Puts the swimmer grid's current row back on the swimmer shown.
    void showSelectedSwimmer();

    Workspace& m_ws;
    QTableView* TDBGAthlete = nullptr;
    QTableView* TDBGMtEvents = nullptr;
    QLabel* lblCaption = nullptr;
    ChildWindow* m_child = nullptr;
    QList<ResultCellEdit> m_pending;
    bool m_reverting = false;
    meets::ResultMeet m_meet;
    ResNaAthleteModel* m_athletes = nullptr;
    ResNaEventModel* m_events = nullptr;
    qint32 mAthlete = 0;
    int mAge = 0;
    QString mSex;
    results::MeetEventRec m_event;
    std::unique_ptr<Ui::frmResNa> m_ui;
};

} // namespace kvr
