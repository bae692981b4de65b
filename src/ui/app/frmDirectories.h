#pragma once

#include "ui/widgets/PathLabel.h"

#include <QDialog>
#include <array>
#include <memory>

class QPushButton;

namespace Ui {
class frmDirectories;
}

namespace kvr {

class Workspace;

// "Favorite Directories": the folder each file-handling area starts in. The user picks a folder,
// then sets it for an area; each confirmed choice is stored at once. Modal; Close keeps what was
// set. Open it only while a database is open.
class frmDirectories : public QDialog {
    Q_OBJECT
public:
    explicit frmDirectories(Workspace& ws, QWidget* parent = nullptr);
    ~frmDirectories() override;

private:
    // Shows the stored folder of each area.
    bool LoadFields();

    // The folder chooser, started in the folder shown.
    void cmdBrowse_Click();
    // "Set Directory" of area 0-3.
    void cmdDirectory_Click(int index);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmDirectories> m_ui;
    std::array<QPushButton*, 4> m_cmdDirectory{};
    std::array<PathLabel*, 4> m_lblDirectory{};
};

} // namespace kvr
