#pragma once

#include "core/meets/RelayLegs.h"

#include <QDialog>
#include <memory>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class frmRelayLegs;
}

namespace kvr {

class Workspace;

// "Relay Legs": records the current swimmer's (as the window opened) own leg of one of the meet's relays (lead-off or
// another leg, final or prelim, the leg's stroke and time) as a result of kind "L" or "N".
class frmRelayLegs : public QDialog {
    Q_OBJECT
public:
    frmRelayLegs(Workspace& ws, qint32 meet, const QString& courseLetter, QWidget* parent = nullptr);
    ~frmRelayLegs() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadRelayCombo();
    // A relay chosen in the list: a free relay fixes the stroke, a medley relay leaves it to the user.
    void relayChosen(int index);
    // The time box lost the focus: false (the focus kept in the box) after "Invalid characters in time.".
    bool TTime_LostFocus();
    // OK: the checks, then the leg is stored and the window closes.
    void cmdOK();

    QString RelayI_R, RelayF_P;
    int RelayStroke = 0;

    QComboBox* cboRelay = nullptr;
    QLineEdit* TTime = nullptr;
    QRadioButton* SSOptLeadOff[2] = {};
    QRadioButton* SSOptEvent[2] = {};
    QRadioButton* SSOptStroke[5] = {}; // 1 to 4
    QPushButton* cmdSave[2] = {};

    Workspace& m_ws;
    qint32 m_meet = 0;
    QString m_course;
    qint32 m_athlete = 0; // the swimmer the leg is for
    QString m_sex;
    QList<meets::RelayChoice> m_relays;
    QButtonGroup* m_strokes = nullptr;
    std::unique_ptr<Ui::frmRelayLegs> m_ui;
};

} // namespace kvr
