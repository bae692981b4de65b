#pragma once

#include "core/results/SplitsEditor.h"
#include "ui/widgets/ControlArray.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QTableView;

namespace Ui {
class frmSplits;
}

namespace kvr {

class Workspace;
class SplitsGridModel;

// "Splits": the split times of one result as cumulative splits and laps at a split distance of 25,
// 50 or 100 units, typed as either, and saved as the result's 25-unit slots. One editor at a time,
// non-modal, kept above the other windows, placed over the main window and within the screen. It
// closes when the database changes.
//
// Callers open it with Open(): Open() brings the editor of the same result forward, and closes an
// editor of another result (discarding its changes) before opening the new one. The editor saves
// only under the key of the result it loaded. Callers close it (CloseOpen()) when their current row
// changes and when they close.
class frmSplits : public QWidget {
    Q_OBJECT
public:
    ~frmSplits() override;

    // Opens the editor on a result: settings from source, the grid caption title and the window
    // caption caption (the meet line). owner's window gives the width of a long race's editor.
    static frmSplits* Open(Workspace& ws, const results::SplitsSource& source, const QString& title,
                           const QString& caption, QWidget* owner = nullptr);
    // Closes the open editor without saving; nothing happens when none is open.
    static void CloseOpen();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit frmSplits(Workspace& ws, QWidget* parent = nullptr);

    // The settings Load() reads.
    int SplitSize = 0;     // 25, 50 or 100; anything else: 100 for long course, else 50
    qint32 ResultID = 0;   // RESULT.Result
    QString Title;         // the grid's caption (event, time and round)
    QString Course;        // first letter of the result's course
    int Distance = 0;      // in course units
    qint32 ResultTime = 0; // RESULT.Score

    // Reads the settings and the stored splits and builds the grid.
    void Load();

    // The key of the result whose splits are loaded.
    qint32 loadedResult() const { return m_editor.resultId(); }

    bool IsDirty() const { return m_editor.isDirty(); }
    // Stores the splits; false when the store failed (the user was told).
    bool SaveSplits();
    void cmdSave_Click(int index);
    void SSOSplit_Click(int index);

    // Places the window over the main window of its owner (centred) and within the screen, no wider
    // or taller than the room there.
    void keepOnScreen();
    // Gives the window the keyboard on its first split cell.
    void startTyping();

    void LoadSplitGrid();

    Workspace& m_ws;
    std::unique_ptr<Ui::frmSplits> m_ui;
    results::SplitsEditor m_editor;
    SplitsGridModel* m_model = nullptr;
    OptionArray m_SSOSplit;
    ButtonArray m_cmdSave;
    bool m_loading = false;
    QWidget* m_owner = nullptr;
};

} // namespace kvr
