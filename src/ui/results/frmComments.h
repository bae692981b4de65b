#pragma once

#include "ui/widgets/ControlArray.h"

#include <QDialog>
#include <memory>

namespace Ui {
class frmComments;
}

namespace kvr {

class Workspace;

// "Result Comments ": shows the result a comment belongs to and lets the user type or change it.
// The caller gives the result's key and the event and meet lines, then runs it modally; "OK" stores
// the comment, "Cancel" (or any other way of closing) stores nothing.
class frmComments : public QDialog {
    Q_OBJECT
public:
    frmComments(Workspace& ws, qint32 result, QWidget* parent = nullptr);
    ~frmComments() override;

    // The event line and the meet line.
    void setEventText(const QString& text);
    void setMeetText(const QString& text);

private:
    void cmdSave_Click(int index);

    Workspace& m_ws;
    qint32 m_result;
    std::unique_ptr<Ui::frmComments> m_ui;
    ButtonArray m_cmdSave;
};

} // namespace kvr
