#pragma once

#include <QDialog>
#include <memory>

class QLineEdit;

namespace Ui {
class frmWorkoutInsertMemCirName;
}

namespace kvr {

// The title of a memorised circuit, typed for a new circuit or a rename. The name offered is the
// last one given or confirmed in this run of the program.
class frmWorkoutInsertMemCirName : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutInsertMemCirName(QWidget* parent = nullptr);
    ~frmWorkoutInsertMemCirName() override;
    static void setCirName(const QString& name);
    static QString NewName();
    bool Accept() const { return m_accept; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ok();

    std::unique_ptr<Ui::frmWorkoutInsertMemCirName> m_ui;
    QLineEdit* txtName = nullptr;
    bool m_accept = false;
};

} // namespace kvr
