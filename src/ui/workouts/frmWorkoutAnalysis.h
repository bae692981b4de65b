#pragma once

#include "platform/grid/XArray.h"

#include <QDialog>
#include <memory>

class QTableView;

namespace Ui {
class frmWorkoutAnalysis;
}

namespace kvr {

class XArrayTableModel;

// Shows a workout's analysis table: distance and time by energy level, stroke category and type of
// work, heading rows light yellow and data rows light cyan.
class frmWorkoutAnalysis : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutAnalysis(QWidget* parent = nullptr);
    ~frmWorkoutAnalysis() override;
    void setAnalArray(const XArray& table);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ConfigAnalysisGrid();

    std::unique_ptr<Ui::frmWorkoutAnalysis> m_ui;
    XArray m_table;
    XArrayTableModel* m_model = nullptr;
    QTableView* TDBGridAnal = nullptr;
};

} // namespace kvr
