#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace kvr {

class Workspace;

// "Standard Definition": creates a standard from typed designators or as a copy of another, or
// (ForEdit) changes the current standard's name, year, description and designators. Shown
// modally by the standards browser; the outcome is the session's current standard.
class frmDesig : public QDialog {
    Q_OBJECT
public:
    frmDesig(Workspace& ws, bool forEdit, QWidget* parent = nullptr);

    bool ForEdit() const { return m_forEdit; }
    void cmdDone_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    Workspace& m_ws;
    bool m_forEdit;
    QLineEdit* txtStdName = nullptr;
    QLineEdit* txtYear = nullptr;
    QLineEdit* txtStdDescript = nullptr;
    QLineEdit* txtDesig[12] = {};
    QLineEdit* txtDescript[12] = {};
    QGroupBox* ssfCopy = nullptr;
    QComboBox* cboStandards = nullptr;
    QLabel* lblInfo = nullptr;
};

} // namespace kvr
