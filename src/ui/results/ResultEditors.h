#pragma once

#include <QString>
#include <QtGlobal>

class QAbstractItemView;
class QWidget;

namespace kvr {

class Workspace;

// What the splits editor is opened with for one result.
struct SplitsEditorSettings {
    qint32 ResultID = 0;
    int Distance = 0;
    int SplitSize = 0;     // 25, 50 or 100; any other value: not set
    QString Course;        // the result's course letter
    qint32 ResultTime = 0; // the result's score
    QString Title;
};

// The one place the results windows open the splits editor for a result (not modal) and close it
// again when their current cell moves or they close.
void openSplitsEditor(Workspace& ws, const SplitsEditorSettings& settings, QWidget* parent);
void closeSplitsEditor();

// Ends an open cell edit of view: the typed text goes to the model (which takes it or refuses it)
// and the editor closes. Nothing happens when no cell is being edited.
void commitOpenEditor(QAbstractItemView* view);
// Opens the cell of view for editing, unless it is being edited already.
void editCell(QAbstractItemView* view, int row, int column);

// The comment window of a result (modal), with its event and meet lines.
void showResultComments(Workspace& ws, qint32 result, const QString& eventLine, const QString& meetLine,
                        QWidget* parent);

// The meet results report window (modal).
void showMeetResultsReport(Workspace& ws, QWidget* parent);

} // namespace kvr
