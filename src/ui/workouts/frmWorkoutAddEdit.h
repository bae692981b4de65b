#pragma once

#include "ui/widgets/DialogStart.h"

#include <QDate>
#include <QDialog>
#include <memory>

namespace Ui {
class frmWorkoutAddEdit;
}

namespace kvr {

class Workspace;

// The workout header dialog: number, date, start time, rest between sets and course of one
// workout, added ("A"), edited ("E") or saved as new ("S"); and the two switches that hide the
// energy and category columns of the lines.
class frmWorkoutAddEdit : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutAddEdit(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutAddEdit() override;

    // Inputs, set before the dialog is shown.
    QString AddWkOut = QStringLiteral("A");
    qint32 WkPtr = 0;
    qint32 WkNum = 0;
    QDate WkDate;
    QString WkStartTime = QStringLiteral("04:00 PM");
    QString WkRestPer = QStringLiteral("01:00");
    bool WkYards = false;
    QString GroupAbbr = QStringLiteral("0");

    // Outputs.
    bool Accept() const { return m_accept; }
    qint32 WkPtrNew() const { return m_wkPtrNew; }

    // Puts the inputs into the controls (done when shown).
    // "&OK": checks and writes the header; the dialog stays open after a refusal.

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void load();
    void save();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutAddEdit> m_ui;
    bool m_accept = false;
    qint32 m_wkPtrNew = 0;
    DialogStart m_start{this}; // the set-up of the first show, once
};

} // namespace kvr
