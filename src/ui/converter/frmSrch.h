#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>

namespace Ui {
class frmSrch;
}

namespace kvr::converter {

// "Change Search Drive": picks the root the converter's search starts from (home folder, file
// system root, mounted volumes).
class frmSrch : public QDialog {
    Q_OBJECT
public:
    // Offers roots, starting on current (added to the list when it is not in it).
    frmSrch(const QStringList& roots, const QString& current, QWidget* parent = nullptr);
    ~frmSrch() override;

    // The root chosen last (the current one until another is chosen).
    QString currentDrive() const { return m_drive; }

private:
    void Drive1_Change(int index);
    void cmdOk_Click();
    std::unique_ptr<Ui::frmSrch> m_ui;
    QString m_drive;
};

} // namespace kvr::converter
