#pragma once

#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <QList>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

namespace Ui {
class frmCopyEvents;
}

namespace kvr {

class Workspace;

// "Copy Events": copies the entry events, the result events or both of another meet of the same
// course into the meet it was opened for (the events window's), all or only individual or relay
// events, optionally with the entries. After a copy it shows the counts and offers only Close. Modal.
class frmCopyEvents : public QDialog {
    Q_OBJECT
public:
    frmCopyEvents(Workspace& ws, qint32 meet, QWidget* parent = nullptr);
    ~frmCopyEvents() override;

private:
    // OK: the copy; true when it ran to the end.
    bool CopyEvents();

    QComboBox* cboMeets = nullptr;
    OptionArray SSOEvent;
    OptionArray SSOCopy;
    QCheckBox* chkIncludeEntries = nullptr;
    QGroupBox* SSFOptions = nullptr;
    QGroupBox* SSFResults = nullptr;
    // The counts at "Entry Events Copied:", "Entries Copied:" and "Result Events Copied:".
    QLabel* lblCopied[3] = {};
    ButtonArray cmdDone;

    void eventChanged();

    Workspace& m_ws;
    const qint32 m_meet; // the meet the events are copied into
    std::unique_ptr<Ui::frmCopyEvents> m_ui;
    QList<qint32> m_ids;
};

} // namespace kvr
