#pragma once

#include "core/athletes/Athletes.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DialogStart.h"

#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QStandardItemModel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace Ui {
class frmAthMt;
}

namespace kvr {

class DateBox;
class Workspace;

// The athlete record window: adds a swimmer or edits one, with names, sex, ID, birth date,
// picture, two contacts, medical data and the calendar's event time defaults. Shown modally by the
// athlete list after it set ForEdit and, for an edit, the swimmer's key.
class frmAthMt : public QDialog {
    Q_OBJECT
public:
    explicit frmAthMt(Workspace& ws, QWidget* parent = nullptr);
    ~frmAthMt() override;

    // Inputs: edit (true) the swimmer `athlete`, or add one (false). Call before showing.
    bool ForEdit = false;
    void setAthlete(qint32 athlete) { m_athlete = athlete; }
    qint32 athlete() const { return m_athlete; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Fills the controls (the window's loading); runs on the first show.
    void LoadFields();
    // The activation: sibling list, picture, last name, focus.
    void Form_Activate();
    // The save path of OK and Recruiting; true when the window may go on.
    bool SaveAthlete();

    void cmdSave_Click(int index);
    void cmdRecruit_Click();
    void cmdGetPic_Click();
    void cmdSibling_Click();
    void TextTime_LostFocus(int index);
    void SSDBirth_LostFocus();
    void setPicture(const QString& file);
    // Refuses a birth date box that holds no date or a date after today; true when it may be saved.
    bool birthDateOK();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmAthMt> m_ui;
    ButtonArray m_cmdSave;

    qint32 m_athlete = 0;
    DialogStart m_start{this}; // the set-up of the first show, once
    bool m_recruitOpen = false;
    bool m_merged = false; // the last save merged the swimmer into the one on file
    QString m_pendingPicture; // a picture chosen here, stored with the swimmer on save
    QList<athletes::Sibling> m_siblings;

    QLineEdit *txtFirst, *txtInit, *txtPref, *txtID;
    QLabel *lblLast, *lblAge, *ImgRVII;
    std::array<QRadioButton*, 2> SSOSex{};
    DateBox* SSDBirth;
    QComboBox* CSCboSibling;
    QStandardItemModel* m_siblingRows;
    QPushButton *cmdSibling, *cmdGetPic, *cmdRecruit;
    std::array<QPushButton*, 2> cmdSave{};
    QTabWidget* tabs;
    std::array<QLineEdit*, 18> TextTime{};
    std::array<QPlainTextEdit*, 2> txtMedical{};
    // The contact and medical boxes by ATHINFO field.
    QMap<QString, QLineEdit*> m_infoBoxes;
};

} // namespace kvr
