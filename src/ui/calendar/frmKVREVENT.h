#pragma once

#include "core/calendar/Calendar.h"

#include <QDate>
#include <QDialog>
#include <QTime>
#include <memory>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace Ui {
class frmKVREVENT;
}

namespace kvr {

class DateBox;
class Workspace;

// A text box of several lines that takes at most maxLength characters.
void limitLength(QPlainTextEdit* box, int maxLength);

// What the two event editors share: the event frame (date, start and end time, comment), the
// health frame (heart rate, sleep, weight, wellness), Save and Cancel. A time box is checked and
// normalised when it is left, unless the focus goes to Cancel.
class EventEditorBase : public QDialog {
    Q_OBJECT
public:
    // The ID of the event saved (or opened for a change).
    qint32 LongEvent = 0;

    ~EventEditorBase() override;

protected:
    QLabel* LabelDate = nullptr;
    QLineEdit* TextTime[2] = {};
    QPlainTextEdit* TextComment = nullptr;
    QGroupBox* FrameEvent3 = nullptr; // FrameEvent(3)
    QGroupBox* FrameEvent6 = nullptr; // FrameEvent(6)
    QLineEdit* TextHealth[5] = {};    // elements 1..4
    QPushButton* SSCommSave = nullptr;
    QPushButton* SSCommDone = nullptr;

    // A time box refused its text just now (the save of the same click is not run).
    bool m_timeRefused = false;
    EventEditorBase(Workspace& ws, const QString& name, const QString& caption, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    // Fills the health boxes (empty for Null).
    void showHealthValues(const calendar::HealthValues& values);
    // Saves through the core; shows a refusal and puts the focus where it belongs. True when saved.
    bool save(const calendar::EventInput& input);
    // Takes the times the boxes show now as those of the changed event: a box left showing its time
    // is not checked again (the event keeps a time the program gave it, such as 11:59 PM).
    void keepOpenedTimes();
    QWidget* dateRow = nullptr; // the row holding the date (label or picker)
    Workspace& m_ws;
    qint32 m_athlete = 0; // the swimmer whose event is edited: the current one when the editor opened

private:
    void checkTimeBox(int box);
    bool m_checking = false;
    std::optional<QTime> m_openedTimes[2];
    std::unique_ptr<Ui::frmKVREVENT> m_ui;
};

// The event editor ("Event Record") the calendar opens to add one event of the current swimmer or
// change one: times and comment, and for a health event the four health values.
class frmKVREVENT : public EventEditorBase {
    Q_OBJECT
public:
    // What the calendar hands over.
    struct Input {
        QDate date;          // the calendar's chosen date
        int CurEvent = 0;    // the event's type
        bool AddNew = true;  // false: change the event LongEvent
        qint32 LongEvent = 0;
        QString aStartTime, aEndTime, aComment;
        qint32 athlete = 0;  // the swimmer the calendar shows (0: the current one)
    };
    frmKVREVENT(Workspace& ws, const Input& input, QWidget* parent = nullptr);

private:
    QString sDate; // the event's date as text
    bool NoGo = false;
    void ShowHealthRecord();
    void SaveEventRecord();

    Input m_input;
    int m_layoutTwips = 0; // the window's height in twips for the event's type (0: the designed height)
};

// The health event editor ("Health Record") of the health log: adds a health record of the current
// swimmer on a chosen date (ForEdit false) or changes the record eventId.
class frmKVREVENTHealth : public EventEditorBase {
    Q_OBJECT
public:
    frmKVREVENTHealth(Workspace& ws, bool ForEdit, qint32 eventId, QWidget* parent = nullptr);

private:
    bool ForEdit = false;
    DateBox* SSDateHealth = nullptr;
    void ShowHealthRecord();
    bool SaveEventRecord();

    qint32 m_eventId = 0;
};

} // namespace kvr
