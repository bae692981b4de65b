#include "ui/results/ResultEditors.h"

#include "ui/reports/times/frmRptMeet.h"
#include "ui/results/frmComments.h"
#include "ui/results/frmSplits.h"

namespace kvr {

void openSplitsEditor(Workspace& ws, const SplitsEditorSettings& settings, QWidget* parent) {
    results::SplitsSource source;
    source.ResultID = settings.ResultID;
    source.Distance = settings.Distance;
    source.SplitSize = settings.SplitSize;
    source.Course = settings.Course;
    source.ResultTime = settings.ResultTime;
    frmSplits::Open(ws, source, settings.Title, settings.Title, parent);
}

void closeSplitsEditor() { frmSplits::CloseOpen(); }

void showResultComments(Workspace& ws, qint32 result, const QString& eventLine, const QString& meetLine,
                        QWidget* parent) {
    frmComments window(ws, result, parent);
    window.setEventText(eventLine);
    window.setMeetText(meetLine);
    window.exec();
}

void showMeetResultsReport(Workspace& ws, QWidget* parent) {
    frmRptMeet window(ws, false, false, nullptr, parent);
    window.exec();
}

} // namespace kvr
