/*
 * Fills, reads back and drives controls that several report windows have in common. The combo
 * loaders keep item positions meaningful: stroke and distance are stored as indexes, and the meet
 * loader answers a list of ids parallel to its items. The current standard is held by the
 * workspace, so choosing one here changes it for the whole program. The wait functions paint
 * directly because report building keeps the event loop busy.
 */
#include "ui/reports/times/ReportWindowSupport.h"

#include "core/app/AppPaths.h"
#include "core/app/ReportOptionsRecord.h"
#include "core/session/SqlClauses.h"
#include "core/services/Workspace.h"
#include "platform/prompt/Prompt.h"
#include "ui/widgets/ControlArray.h"
#include "ui/widgets/DateBox.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>

namespace kvr::reportwindow {

// A session list that is too short is replaced as a whole, not topped up: 13 distances give way to
// the 14 built-in ones. The order of the names matters, since memorised reports keep the index.
void loadStrokeAndDistance(Workspace& ws, QComboBox* strokes, QComboBox* distances) {
    QStringList s = ws.session().gStrokes;
    if (s.size() < 8)
        s = {QString(), QStringLiteral("Free"), QStringLiteral("Back"), QStringLiteral("Breast"), QStringLiteral("Fly"),
             QStringLiteral("IM"), QString(), QString()};
    QStringList d = ws.session().gDistances;
    if (d.size() < 14)
        d = {QStringLiteral(" "),    QStringLiteral("  25"), QStringLiteral("  50"), QStringLiteral(" 100"),
             QStringLiteral(" 200"), QStringLiteral(" 400"), QStringLiteral(" 500"), QStringLiteral(" 800"),
             QStringLiteral("1000"), QStringLiteral("1500"), QStringLiteral("1650"), QStringLiteral("1 Meter"),
             QStringLiteral("3 Meter"), QStringLiteral("Platform")};
    strokes->clear();
    // Exactly eight items are read, which the size check above makes possible; further stroke
    // names are left out.
    for (int i = 0; i <= 7; ++i) strokes->addItem(s.at(i));
    distances->clear();
    for (const QString& t : d) distances->addItem(t);
    strokes->setCurrentIndex(0);
    distances->setCurrentIndex(0);
}

void loadMeetTypes(Workspace& ws, QComboBox* combo) {
    combo->clear();
    combo->addItem(QString(), QString());
    if (!ws.isOpen()) return;
    if (const auto types = sessions::LoadMeetTypeCombo(ws.database())) {
        // Starts at 1 because the blank item added above takes the place of the first entry.
        for (qsizetype i = 1; i < types->size(); ++i) {
            const QString abbr = types->at(i).section(QLatin1Char(';'), 0, 0);
            const QString desc = types->at(i).section(QLatin1Char(';'), 1);
            combo->addItem(abbr + QStringLiteral("  ") + desc, abbr);
        }
    }
    combo->setCurrentIndex(0);
}

void showEntriesWhole(QComboBox* combo, const QList<int>& widest) {
    // The box is as wide as its longest entry and the open list at least as wide, so that long meet
    // names are not cut. Only the entries given are measured: a list of thousands of meets is not.
    combo->view()->setTextElideMode(Qt::ElideNone);
    const QFontMetrics metrics = combo->fontMetrics();
    int longest = 0, drawn = 0;
    for (const int i : widest) {
        // An index outside the combo is skipped, so the widest list may name items the combo does
        // not hold.
        if (i < 0 || i >= combo->count()) continue;
        longest = std::max(longest, metrics.horizontalAdvance(combo->itemText(i)));
        drawn = std::max(drawn, metrics.boundingRect(combo->itemText(i)).width());
    }
    // The box's width from a number of characters: as many widths of "X" as the longest entry
    // takes beside the room the box keeps for an icon.
    const int x = std::max(1, metrics.horizontalAdvance(QLatin1Char('X')));
    const int text = std::max(0, drawn - combo->iconSize().width() - 4);
    // Rounds up to whole characters, and to at least one. With an entry drawn 120 wide, an icon of
    // 16 and an "X" of 8, text is 100 and the length is (100 + 7) / 8 = 13.
    combo->setMinimumContentsLength(std::max(1, (text + x - 1) / x));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Room for both borders, the scroll bar and a margin of 16, so that the bar does not cover the
    // end of the longest entry.
    const int frame = 2 * combo->view()->frameWidth() + combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    combo->view()->setMinimumWidth(longest + frame);
}

QList<qint32> loadMeets(Workspace& ws, QComboBox* combo, bool withAllMeets) {
    combo->clear();
    QList<qint32> ids;
    if (!ws.isOpen()) {
        combo->addItem(QStringLiteral("No Meets Available"));
        // The single 0 keeps the ids in step with the placeholder item.
        ids << 0;
        return ids;
    }
    // The workspace's meets, shared with the other windows until the data changes.
    const sessions::MeetList list = ws.meetList(true, withAllMeets, 0);
    combo->addItems(list.entries);
    ids.reserve(list.entries.size());
    for (qsizetype i = 0; i < list.entries.size(); ++i) {
        // The ids hold one place ahead of the meets. With ids 0, 12, 9 and no "All Meets" item,
        // items 0 and 1 get 12 and 9; with it, item 0 gets the leading 0. An item past the end of
        // the ids gets 0.
        const qsizetype at = withAllMeets ? i : i + 1;
        ids << (at < list.ids.size() ? list.ids.at(at) : 0);
    }
    combo->setCurrentIndex(0);
    showEntriesWhole(combo, list.widest);
    return ids;
}

bool chooseStandard(Workspace& ws, const QString& name) {
    ws.setCurrentStandard(name.trimmed());
    // The answer comes from the workspace after the change, not from the name passed in.
    return !ws.currentStandard().isEmpty();
}

QString reportPath(const QString& file) {
    return AppPaths::programFile(QStringLiteral("Reports/") + file);
}

bool confirmCancel() {
    return MsgBox(QStringLiteral("          Cancel this report?"), mb::YesNo, QStringLiteral("Cancel Report")) ==
           MsgResult::Yes;
}

void showWait(QWidget* panel, QProgressBar* bar, QLabel* info, bool on) {
    bar->setValue(0);
    panel->setVisible(on);
    info->setText(QStringLiteral("Building Report.  Please Wait..."));
    info->setVisible(on);
    if (on) {
        panel->repaint();
        info->repaint();
    }
}

void WaitPanels::setFloodPercent(int percent) { m_bar->setValue(percent); }
// Repaints at once instead of queuing an update, so the bar moves while the fill is running.
void WaitPanels::refreshWait() { m_bar->repaint(); }
void WaitPanels::setInfoCaption(const QString& caption) { m_info->setText(caption); }
void WaitPanels::refreshInfo() { m_info->repaint(); }

void loadSharedOptions(Workspace& ws, const ReportOptionsRecord& r, const SharedOptionControls& c) {
    c.splits.select(r.Splits);
    c.distances->setCurrentIndex(r.Distance);
    c.strokes->setCurrentIndex(r.Stroke);
    c.standards->setChecked(r.chkStandards);
    // The standard is made current before the list is searched, because the search below looks for
    // the workspace's current one. When it is current already, nothing is set again.
    if (r.chkStandards && !r.StdName.trimmed().isEmpty() && ws.currentStandard() != r.StdName)
        chooseStandard(ws, r.StdName);
    if (r.chkStandards) {
        // The match ignores case. A standard that is not in the list leaves the selection as it
        // was.
        const int i = c.standardsList->findData(ws.currentStandard(), Qt::UserRole, Qt::MatchFixedString);
        if (i >= 0) c.standardsList->setCurrentIndex(i);
    }
    c.since->setChecked(r.chkSince);
    // With the box unticked or the date invalid, the date box keeps what it shows.
    if (r.chkSince && r.SinceDate.isValid()) c.sinceDate->setDate(ShownSinceDate(r.SinceDate, DateBox::kMinimum));
}

} // namespace kvr::reportwindow
