#pragma once

#include "core/reports/engine/TopTimes.h"

#include <QList>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QProgressBar;
class QWidget;

namespace kvr {

class DateBox;
class OptionArray;
class Workspace;
struct ReportOptionsRecord;

// What the top-times and meet report windows fill the same way.
namespace reportwindow {

// Fills the stroke list (entries 0-7 of the stroke names) and the distance list (all names).
void loadStrokeAndDistance(Workspace& ws, QComboBox* strokes, QComboBox* distances);
// Fills the meet-type combo: a blank item, then "code  description" with the code as data.
void loadMeetTypes(Workspace& ws, QComboBox* combo);
// Lets a combo and its open list grow to the longest entry, measuring only the entries given (a
// list's widest, see sessions::MeetList::widest).
void showEntriesWhole(QComboBox* combo, const QList<int>& widest);
// Fills the meet list, newest first (with "All Meets" first when asked); answers the meet of each
// item in item order (0 for "All Meets" and for "No Meets Available").
QList<qint32> loadMeets(Workspace& ws, QComboBox* combo, bool withAllMeets);
// Makes the chosen standard the program's current one (an empty choice: none), through the
// workspace so that the windows showing it follow; answers whether one is current.
bool chooseStandard(Workspace& ws, const QString& name);
// The Reports folder's path of a template.
QString reportPath(const QString& file);
// "          Cancel this report?" (Yes/No, "Cancel Report"): true for Yes.
bool confirmCancel();
// Shows or hides the wait panel and its "Building Report.  Please Wait..." line, the bar at
// zero; when shown they are painted at once, before the report work holds the event loop.
void showWait(QWidget* panel, QProgressBar* bar, QLabel* info, bool on);

// A report window's wait bar and information label as the panels a thinning of its rows shows on.
class WaitPanels : public basReport::FilterPanels {
public:
    WaitPanels(QProgressBar* bar, QLabel* info) : m_bar(bar), m_info(info) {}
    void setFloodPercent(int percent) override;
    void refreshWait() override;
    void setInfoCaption(const QString& caption) override;
    void refreshInfo() override;

private:
    QProgressBar* m_bar;
    QLabel* m_info;
};

// The controls both windows have for a memorised report's splits, distance, stroke, standard and
// since date.
struct SharedOptionControls {
    OptionArray& splits;
    QComboBox* distances;
    QComboBox* strokes;
    QCheckBox* standards;
    QComboBox* standardsList;
    QCheckBox* since;
    DateBox* sinceDate;
};
// Puts a memorised report's shared settings into the controls. Its standard becomes current; one
// memorised without a standard's name keeps the current one.
void loadSharedOptions(Workspace& ws, const ReportOptionsRecord& r, const SharedOptionControls& c);

} // namespace reportwindow
} // namespace kvr
