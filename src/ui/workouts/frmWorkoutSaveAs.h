#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmWorkoutSaveAs;
}

namespace kvr {

// Asks whether the copy of a workout is dated today or on the workout's own date.
class frmWorkoutSaveAs : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutSaveAs(QWidget* parent = nullptr);
    ~frmWorkoutSaveAs() override;
    qint32 WorkoutNumber = 0;
    bool Accept() const { return m_accept; }
    bool TodaysDate() const { return m_today; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ok();

    std::unique_ptr<Ui::frmWorkoutSaveAs> m_ui;
    bool m_accept = false;
    bool m_today = true;
};

} // namespace kvr
