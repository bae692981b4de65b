#pragma once

#include "core/standards/StandardRowForm.h"
#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class frmStanAdd;
}

namespace kvr {

class Workspace;

// "Add/Edit One Standard": the key values of one row of a standard (age range, distance, stroke,
// sex and kind). Add mode writes a row per OK and stays open; edit mode (ForEdit) changes the given
// row and closes. Shown modally by the standards browser, for the standard it shows.
class frmStanAdd : public QDialog {
    Q_OBJECT
public:
    // table: the current standard; filter: the browser's sex filter; row: the row to edit (edit
    // mode) or null (add mode).
    frmStanAdd(Workspace& ws, const QString& table, standards::SexFilter filter, const standards::StandardRow* row,
               QWidget* parent = nullptr);
    ~frmStanAdd() override;

signals:
    // A row was written (its key), so that the browser shows it at once.
    void saved(qint32 key);

private:
    void cmdSave_Click(int index);
    void ClearForm();
    void showForm();

    Workspace& m_ws;
    QString m_table;
    bool m_forEdit = false;
    qint32 m_ownKey = 0;
    qint32 m_savedKey = 0;
    standards::StandardRowForm m_form;
    OptionArray SSOAge;
    OptionArray SSOptDist;
    OptionArray SSOptStroke;
    OptionArray SSOSex;
    OptionArray SSOI_R;
    std::unique_ptr<Ui::frmStanAdd> m_ui;
    QLineEdit* txtAge[2] = {};
};

} // namespace kvr
