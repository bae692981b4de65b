#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmRVOInfo;
}

namespace kvr {

// What the maker's online team service is and how to export a swimmer's times from it, shown
// before the import window when the user imports from the service.
class frmRVOInfo : public QDialog {
    Q_OBJECT
public:
    explicit frmRVOInfo(QWidget* parent = nullptr);
    ~frmRVOInfo() override;

    // True when the window was left without choosing to import.
    bool Canceled() const { return m_canceled; }

private:
    void cmdImp_Click(int index);

    std::unique_ptr<Ui::frmRVOInfo> m_ui;
    bool m_canceled = true;
};

} // namespace kvr
