#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <memory>

namespace Ui {
class frmTechSupport;
}

namespace kvr {

// The support box of the Help menu: the maker's support contact lines under
// "Tech Support Options".
class frmTechSupport : public QDialog {
    Q_OBJECT
public:
    explicit frmTechSupport(QWidget* parent = nullptr);
    ~frmTechSupport() override;

    // Where the box goes on a screen: centred across, one fifth of the spare height down (whole
    // numbers, remainders dropped). On a screen smaller than the box the position is negative.
    static QPoint SupportBoxPosition(const QSize& screen, const QSize& box);

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::frmTechSupport> m_ui;
};

} // namespace kvr
