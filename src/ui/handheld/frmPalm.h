#pragma once

#include "core/handheld/HandheldExport.h"

#include <QDialog>
#include <memory>

class QItemSelection;

namespace Ui {
class frmPalm;
}

namespace kvr {

class Workspace;

// Sends swimmers, best times, up to five meets' results and one meet's entries to the handheld
// companion as handheld files in the handheld work folder. Modal; stays open after a run.
class frmPalm : public QDialog {
    Q_OBJECT
public:
    explicit frmPalm(Workspace& ws, QWidget* parent = nullptr);
    ~frmPalm() override;

private:
    // The handheld work folder: the program folder's OrvaneHandHeld.
    static QString StagingFolder();

    void ShowInfo();
    int LoadResultMeets(const QString& course);
    bool GetMeetsWithEntries(const QString& course);
    // The export run (OK).
    void OKButton_Click();
    // The choices as the window holds them.
    handheld::ExportChoices choices() const;
    void CSCboCourse_Click();
    // A change of the result meets' selection: a sixth meet is refused.
    void lstMeets_Click(const QItemSelection& selected);
    QString courseCode() const;

    Workspace& m_ws;
    std::unique_ptr<Ui::frmPalm> m_ui;
    QList<qint32> ResultMeetIds;
    QList<qint32> m_entryMeetIds; // by item, from the second
    qint32 m_athlete = 0;         // the current swimmer when the window opened
};

} // namespace kvr
