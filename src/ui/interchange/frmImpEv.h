#pragma once

#include "core/interchange/import/OvvImport.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmImpEv;
}

namespace kvr {

class Workspace;

// Imports a meet and its entry events from a meet-event file (.ovv, or a ZIP archive holding one):
// chooses the file and tests its header on first display, shows the meet, and on "OK" adds the
// meet with its calendar rows and events. A meet already in the database is never changed.
class frmImpEv : public QDialog {
    Q_OBJECT
public:
    explicit frmImpEv(Workspace& ws, QWidget* parent = nullptr);
    ~frmImpEv() override;

private:
    // The steps of the first display; false when the window is to close (it has said why).
    bool Activate();
    bool OpenEventFile();
    QString GetOVVFileFromZIP(const QString& archivePath);
    bool ProcessMeet();
    void cmdImport_Click(int index);

    Workspace& m_ws;
    std::unique_ptr<Ui::frmImpEv> m_ui;
    QString m_path;
    QStringList m_lines;
    import::OvvMeet m_meet;
    bool m_activated = false;
};

} // namespace kvr
