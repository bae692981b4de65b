#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class frmDesig;
}

namespace kvr {

class Workspace;

// "Standard Definition": creates a standard from typed designators or as a copy of another, or
// (ForEdit) changes the name, year, description and designators of the standard it is given.
// Shown modally by the standards browser; a created or saved standard becomes the current one.
class frmDesig : public QDialog {
    Q_OBJECT
public:
    // standard: the standard to edit (ForEdit); not used when creating.
    frmDesig(Workspace& ws, bool forEdit, const QString& standard, QWidget* parent = nullptr);
    ~frmDesig() override;

private:
    void cmdDone_Click(int index);

    Workspace& m_ws;
    bool m_forEdit;
    QString m_standard;
    std::unique_ptr<Ui::frmDesig> m_ui;
    QLineEdit* txtDesig[12] = {};
    QLineEdit* txtDescript[12] = {};
};

} // namespace kvr
