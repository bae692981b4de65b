#pragma once

#include <QWidget>

class QLabel;

namespace Ui {
class frmWait;
}

namespace kvr {

// The wait window of long operations: "Please wait..." over the panel SSPWait, whose text the
// operation sets to what it is doing. It has no behaviour of its own; it has no close button and
// does not close on Esc, so it stays until the operation unloads it.
class frmWait : public QWidget {
    Q_OBJECT
public:
    explicit frmWait(QWidget* parent = nullptr);
    ~frmWait() override;

    // What the operation is doing, shown in the panel SSPWait.
    void setText(const QString& text);

private:
    QLabel* SSPWait;
    Ui::frmWait* m_ui;
};

} // namespace kvr
