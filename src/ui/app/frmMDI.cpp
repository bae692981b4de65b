#include "ui/app/frmMDI.h"

#include <QMdiArea>

namespace kvr {

frmMDI::frmMDI(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMDI"));
    setWindowTitle(QStringLiteral("Orvane's KVR ENCORE"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    resize(1024, 720);
}

} // namespace kvr
