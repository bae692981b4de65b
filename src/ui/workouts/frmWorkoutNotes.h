#pragma once

#include <QDialog>
#include <memory>

class QPlainTextEdit;

namespace Ui {
class frmWorkoutNotes;
}

namespace kvr {

class Workspace;

// The notes of one workout: its latest notes block shown, and a new block appended on OK.
class frmWorkoutNotes : public QDialog {
    Q_OBJECT
public:
    explicit frmWorkoutNotes(Workspace& ws, QWidget* parent = nullptr);
    ~frmWorkoutNotes() override;
    qint32 WkPtr = 0;
    QString CaptionText;
    bool Daily = true; // the workout notes file; false: the model notes file

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();  // reads the latest block into the box (done when shown)
    void ok();
    void deleteText();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmWorkoutNotes> m_ui;
    QPlainTextEdit* txtBoxNotes = nullptr;
    QString m_marker;
};

} // namespace kvr
