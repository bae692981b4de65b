#pragma once

#include <QDialog>

class QLineEdit;

namespace kvr {

class Workspace;

// Copies a file of the program folder into a folder the user picks, under the same name.
class frmWorkoutCopyFile : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutCopyFile(Workspace& ws, QWidget* parent = nullptr);
    QString FileNameToCopy;
    bool Accept() const { return m_accept; }
    void setFolder(const QString& folder);
    QString folder() const;
    void ok();
    void browse();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Workspace& m_ws;
    QLineEdit* Dir1 = nullptr;
    bool m_accept = false;
};

// Deletes every workout of the open database with the workout notes file, after asking.
class frmWorkoutPurge : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutPurge(Workspace& ws, QWidget* parent = nullptr);
    void purge();

private:
    Workspace& m_ws;
};

} // namespace kvr
