#pragma once

#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <QMap>
#include <memory>

class QLineEdit;

namespace Ui {
class frmTeamMaint;
}

namespace kvr {

class Workspace;

// The swim-team record: the first row of TEAM, edited in three frames. Shown modally.
class frmTeamMaint : public QDialog {
    Q_OBJECT
public:
    explicit frmTeamMaint(Workspace& ws, QWidget* parent = nullptr);
    ~frmTeamMaint() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadFields();
    // Writes the boxes; false when the row was not stored (the window stays open unless the error
    // was answered with Abort, which closes it).
    bool SaveTeam();
    void SSComSave_Click(int index);
    void txtCode_LostFocus();
    Workspace& m_ws;
    std::unique_ptr<Ui::frmTeamMaint> m_ui;
    QMap<QString, QLineEdit*> m_boxes; // by TEAM field
    QLineEdit* txtCode = nullptr;
    ButtonArray m_SSComSave;
};

} // namespace kvr
