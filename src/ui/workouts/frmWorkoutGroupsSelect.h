#pragma once

#include "platform/grid/XArray.h"

#include <QDialog>
#include <memory>

class QTableWidget;

namespace Ui {
class frmWorkoutGroupsSelect;
}

namespace kvr {

// The users (groups) or subgroups a workout report includes: a click (or Space) ticks or clears a
// row, Shift+click (Shift+Space) ticks the run of rows up to the ticked ones. OK hands the edited copy back in
// GrpNew_ with Accept set; every other way out leaves Accept false.
class frmWorkoutGroupsSelect : public QDialog {
    Q_OBJECT
public:
    // list: rows 1..n of (ticked, code, name); kind 5 groups, 6 subgroups.
    frmWorkoutGroupsSelect(const XArrayObject& list, int kind, QWidget* parent = nullptr);
    ~frmWorkoutGroupsSelect() override;

    bool Accept() const { return m_accept; }
    const XArrayObject& GrpNew_() const { return m_list; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A click on row (0-based grid row), with Shift held or not.
    void rowClicked(int row, bool shift);

    void refresh();
    int rowCount() const;

    std::unique_ptr<Ui::frmWorkoutGroupsSelect> m_ui;
    XArrayObject m_list;
    bool m_accept = false;
};

} // namespace kvr
