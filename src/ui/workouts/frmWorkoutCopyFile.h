#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmWorkoutCopyFile;
class frmWorkoutPurge;
}

namespace kvr {

class Workspace;

// Copies a file of the program folder into a folder the user picks, under the same name.
class frmWorkoutCopyFile : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutCopyFile(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutCopyFile() override;

    QString FileNameToCopy;
    bool Accept() const { return m_accept; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setFolder(const QString& folder);
    QString folder() const;
    void ok();
    void browse();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutCopyFile> m_ui;
    bool m_accept = false;
};

// Deletes every workout of the open database with the workout notes file, after asking.
class frmWorkoutPurge : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutPurge(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutPurge() override;

private:
    void purge();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutPurge> m_ui;
};

} // namespace kvr
