#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmMerge;
}

namespace kvr {

// The duplicate-name dialog of the athlete save: Merge (0), Save as is (1) or Continue Editing (2).
// Closing it any other way answers 2.
class frmMerge : public QDialog {
    Q_OBJECT
public:
    explicit frmMerge(QWidget* parent = nullptr);
    ~frmMerge() override;
    int MergeOption() const { return m_option; }

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::frmMerge> m_ui;
    int m_option = 2;
};

} // namespace kvr
