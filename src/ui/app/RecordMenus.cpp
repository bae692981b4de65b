#include "ui/app/MenuCommands.h"

#include "ui/app/frmMDI.h"
#include "ui/calendar/frmCalendar.h"
#include "ui/calendar/frmHealth.h"
#include "ui/meets/frmMeets.h"
#include "ui/results/frmGoals.h"
#include "ui/results/frmResults.h"
#include "ui/standards/frmExStd.h"
#include "ui/standards/frmImpSt.h"
#include "ui/standards/frmStan.h"
#include "ui/workouts/frmWorkout.h"

namespace kvr::RecordMenus {

namespace {

// A list window that shows the picture again when it closes: it may have changed the swimmer's.
template <class W, class... Args> void openList(frmMDI& mdi, Args&&... args) {
    if (auto* open = mdi.findChildWindow<W>()) return mdi.bringForward(open);
    QMdiSubWindow* sub = mdi.showChild(new W(mdi.workspace(), std::forward<Args>(args)...));
    QObject::connect(sub, &QObject::destroyed, &mdi, [&mdi] { mdi.ShowPicture(); });
}

} // namespace

void openCalendar(frmMDI& mdi) { mdi.openChild<frmCalendar>(); }
void openResults(frmMDI& mdi) { openList<frmResults>(mdi, mdi.graphs()); }
void openMeets(frmMDI& mdi) { openList<frmMeets>(mdi); }

void openGoals(frmMDI& mdi, Menu::Goals::Item index) {
    static const char* const courses[] = {"Y", "S", "L"}; // by Menu::Goals::Item
    if (index < Menu::Goals::Yards || index > Menu::Goals::LongCourseMeters) return;
    const QString course = QString::fromLatin1(courses[index]);
    // An open goals window takes the course and reads it when it comes forward.
    auto* goals = mdi.openChild<frmGoals>([course](frmGoals& w) { w.setCourse(course); });
    if (goals) goals->setCourse(course);
}

void openHealth(frmMDI& mdi) {
    frmHealth window(mdi.workspace(), mdi.graphs(), &mdi);
    window.exec();
}

void openStandards(frmMDI& mdi, Menu::Standards::Item index) {
    switch (index) {
    case Menu::Standards::AddEditStandards: // the standards browser
        mdi.openChild<frmStan>();
        return;
    case Menu::Standards::ImportStandards: { // no window when no file is chosen
        frmImpSt window(mdi.workspace(), &mdi);
        if (window.OpenStandardFile()) window.exec();
        return;
    }
    case Menu::Standards::ExportStandards: return runMenuDialog<frmExStd>(mdi.workspace(), &mdi);
    default: return;
    }
}

void openWorkouts(frmMDI& mdi) { mdi.openChild<frmWorkout>(); }

} // namespace kvr::RecordMenus
