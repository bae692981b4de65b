#pragma once

#include <QMainWindow>

class QMdiArea;

namespace kvr {

// The main window: hosts every child window in its MDI area.
class frmMDI : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMDI(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};

} // namespace kvr
