#pragma once

#include <QDialog>

namespace kvr {

// The duplicate-name dialog of the athlete save: Merge (0), Save as is (1) or Continue Editing (2).
// Closing it any other way answers 2.
class frmMerge : public QDialog {
    Q_OBJECT
public:
    explicit frmMerge(QWidget* parent = nullptr);
    int MergeOption() const { return m_option; }

protected:
    void reject() override;

private:
    int m_option = 2;
};

} // namespace kvr
