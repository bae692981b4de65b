#pragma once

#include <QDialog>
#include <array>
#include <memory>

class QLineEdit;
class QPushButton;

namespace Ui {
class frmCalc;
}

namespace kvr {

// The time calculator: the sum and the difference of two swim times and the first time divided by
// a count. Not modal; it stays above the other windows until Exit. The opener shows it and may
// set Qt::WA_DeleteOnClose.
class frmCalc : public QDialog {
    Q_OBJECT
public:
    explicit frmCalc(QWidget* parent = nullptr);
    ~frmCalc() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Shows the results for the stored scores and the count.
    void Calc();

    // What leaving a box does (focus lost).
    void txtFrom_LostFocus(int index);
    void txtDivide_LostFocus();

    // The average box shows Time 1 divided by count, rounded to whole hundredths.
    void showAverage(double count);

    std::unique_ptr<Ui::frmCalc> m_ui;
    std::array<QLineEdit*, 2> m_txtFrom{};
    QLineEdit* m_txtSum = nullptr;
    QLineEdit* m_txtDiff = nullptr;
    QLineEdit* m_txtDivide = nullptr;
    QLineEdit* m_txtAverage = nullptr;
    QPushButton* m_cmdExit = nullptr;

    std::array<qint32, 3> m_score{}; // 0 Time 1, 1 Time 2
    qint32 m_difference = 0;
    qint32 m_sum = 0;
};

} // namespace kvr
