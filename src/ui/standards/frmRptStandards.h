#pragma once

#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmRptStandards;
}

namespace kvr {

class Workspace;

// "Time Standards Report": prints one course of a standard, portrait or landscape. From the
// standards browser (FromStandardForm) the standard and the course are the browser's and fixed;
// otherwise the window starts on the current standard and a choice makes another one current.
// It prints the standard it shows.
class frmRptStandards : public QDialog {
    Q_OBJECT
public:
    // browserCourse: the browser's course entry (0 yards, 1 short-course metres, 2 long-course
    // metres), used when opened from the browser. standard: the browser's standard (none: the
    // current standard).
    frmRptStandards(Workspace& ws, bool fromStandardForm, int browserCourse = 0, QWidget* parent = nullptr,
                    const QString& standard = QString());
    ~frmRptStandards() override;

private:
    void SSCPrint_Click(int index);

    Workspace& m_ws;
    bool m_fromStandardForm;
    QString m_course;
    QString m_standard;
    std::unique_ptr<Ui::frmRptStandards> m_ui;
    OptionArray optCourse;
    OptionArray SSOOrient;
};

} // namespace kvr
