#pragma once

#include "ui/widgets/ControlArray.h"

#include <QDialog>

class QCheckBox;
class QComboBox;

namespace kvr {

class DateBox;
class Workspace;

// "Meet Reports": prints the list of meets, filtered by dates, meet type and course.
class frmRptMeets : public QDialog {
    Q_OBJECT
public:
    explicit frmRptMeets(Workspace& ws, QWidget* parent = nullptr);

    void cmdOK_Click();

private:
    Workspace& m_ws;
    QComboBox* CSCboMeetType = nullptr;
    QComboBox* CSCboCourse = nullptr;
    QCheckBox* chkSince = nullptr;
    QCheckBox* chkUntil = nullptr;
    QCheckBox* chkRemarks = nullptr;
    DateBox* SSDateSince = nullptr;
    DateBox* SSDateUntil = nullptr;
    OptionArray optSort;
};

} // namespace kvr
