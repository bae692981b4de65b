#include "ui/results/ResultEditors.h"

namespace kvr {

void openSplitsEditor(Workspace&, const SplitsEditorSettings&, QWidget*) {}

void closeSplitsEditor() {}

void showResultComments(Workspace&, qint32, const QString&, const QString&, QWidget*) {}

void showMeetResultsReport(Workspace&, QWidget*) {}

} // namespace kvr
