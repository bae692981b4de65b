/*
 * Turns a list of result records into cell texts, tick marks and colours for the results grid.
 * data() passes display requests to text(), which formats most columns directly and sends Time,
 * Standard and Converted to computed(), where each text is kept by row number after its first use.
 * Whatever changes the rows must therefore empty that cache, and whatever changes the display
 * settings or the session's conversion options must drop the slots that depend on them.
 */
#include "ui/results/ResultsGridModel.h"

#include "core/app/Session.h"
#include "core/app/basUtil.h"
#include "core/results/CourseConversion.h"
#include "core/session/Standards.h"
#include "platform/text/DateOrder.h"
#include "ui/widgets/KeptValues.h"

#include <QBrush>
#include <QColor>
#include <QLocale>

namespace kvr {

namespace {
// A whole number as text, made once per process: a list repeats its events, ages and places.
QString numberText(int n) {
    static QHash<int, QString> made;
    return keptValue(made, n, 5000, [n] { return QString::number(n); });
}

const QColor kLightRed(255, 192, 192);
const QColor kLightGreen(192, 255, 192);
const QColor kYellow(255, 255, 0);

// Slot 0 is Time, 1 is Standard and 2 is Converted. setDisplay and forgetConverted use these
// numbers directly, so they must change together with this mapping.
int cacheSlot(int column) { return column == ResultsGridModel::Time ? 0 : column == ResultsGridModel::Standard ? 1 : 2; }
} // namespace

ResultsGridModel::ResultsGridModel(Session& session, QObject* parent) : QAbstractTableModel(parent), m_session(session) {}

// The list order must match the Column enum: data() and headerData() look up an entry by column
// number.
QList<GridColumn> ResultsGridModel::columns() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto centre = Qt::AlignCenter;
    QList<GridColumn> c = {
        {QStringLiteral("Distance"), Distance, 705, right},
        {QStringLiteral("Stroke"), Stroke, 700, left},
        {QStringLiteral("Time"), Time, 1000, right},
        {QStringLiteral("DQ"), DQ, 330, centre},
        {QStringLiteral("I/R"), I_R, 330, centre},
        {QStringLiteral("P/F"), P_F, 330, centre},
        {QStringLiteral("Standard"), Standard, 765, left},
        {QStringLiteral("Converted"), Converted, 930, right},
        {QStringLiteral("Meet\nEvent"), MeetEvent, 585, centre},
        {QStringLiteral("Event\nAge"), EventAge, 615, right},
        {QStringLiteral("Athlete\nAge"), AthleteAge, 645, right},
        {QStringLiteral("Place"), Place, 540, right},
        {QStringLiteral("Start Date"), StartDate, 1000, right},
        {QStringLiteral("Meet"), Meet, 2500, left},
        {QStringLiteral("Comment"), Comment, 1544, left},
    };
    for (GridColumn& col : c) col.headingAlignment = col.source == Comment ? left : Qt::Alignment(centre);
    return c;
}

void ResultsGridModel::setList(results::ResultList list) {
    beginResetModel();
    m_list = std::move(list);
    // The cache is keyed by row number, so texts of the old list would otherwise appear beside the
    // new records.
    m_cache.clear();
    endResetModel();
}

// The reset makes attached views forget their current cell and selection; a caller that wants to
// stay on a result has to find its row again. The cached texts go too, since the row numbers now
// mean other records.
void ResultsGridModel::sortRows(results::ResultSort sort, bool newestFirst) {
    beginResetModel();
    m_list.sort(sort, newestFirst);
    m_cache.clear();
    endResetModel();
}

void ResultsGridModel::removeRow(int row) {
    if (row < 0 || row >= m_list.size()) return;
    beginRemoveRows({}, row, row);
    m_list.removeAt(row);
    // Rows below the removed one move up by one: with row 3 gone, the old row 4 would read the
    // text cached for 3. The whole cache is dropped rather than renumbered.
    m_cache.clear();
    endRemoveRows();
}

void ResultsGridModel::setDisplay(const Display& display) {
    m_display = display;
    // The Time text in slot 0 depends on the record alone and is kept; the standard and the
    // converted time depend on the settings and are worked out again when next asked for.
    for (auto& c : m_cache) c[1].reset(), c[2].reset();
    if (!m_list.isEmpty()) emit dataChanged(index(0, 0), index(m_list.size() - 1, ColumnCount - 1));
}

void ResultsGridModel::setSortedColumn(int column) {
    m_sortedColumn = column;
    // The whole header is announced, because the heading that was yellow before must be repainted
    // as well as the new one.
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

QString ResultsGridModel::startText(const QDate& date) {
    // A list repeats its dates (the swims of a meet share one): each text is made once per process.
    static QHash<qint64, QString> made;
    return keptValue(made, date.toJulianDay(), 20000, [&date] { return kvr::dates::mediumText(date); });
}

// Both values travel as one pair, so a single comparison notices a change in either the factors or
// the course choice.
std::pair<ConversionFactors, bool> ResultsGridModel::conversionOptions() const {
    return {m_session.gConvert, m_session.gY2L};
}

// Const because computed() calls it while a view is reading cells; it touches only the mutable
// cache.
void ResultsGridModel::forgetConverted() const {
    for (auto& c : m_cache) c[2].reset();
    m_convertedWith.reset();
}

void ResultsGridModel::followConversionOptions() {
    // With no converted time worked out yet there is nothing out of date, and unchanged options
    // cause no repaint.
    if (!m_convertedWith || *m_convertedWith == conversionOptions()) return;
    forgetConverted();
    if (!m_list.isEmpty()) emit dataChanged(index(0, Converted), index(m_list.size() - 1, Converted));
}

QString ResultsGridModel::computed(int row, int column) const {
    // Converted times worked out with other options are never shown.
    if (column == Converted && m_convertedWith && *m_convertedWith != conversionOptions()) forgetConverted();
    // Asking for a row creates its three empty slots. The reference stays good because nothing
    // below adds to or clears m_cache before the value is stored.
    std::optional<QString>& slot = m_cache[row][cacheSlot(column)];
    if (slot) return *slot;
    const results::ResultRecord& r = m_list.record(row);
    const QString course = results::ResultList::code(r.Course);
    QString value;
    if (column == Time) {
        // The Ex code goes in front of the time. data() searches this finished text for an X to
        // colour the cell, so the two belong together.
        value = results::ResultList::code(r.Ex) + basUtil::ScoreOrCodeText(r.Score, r.Stroke, course, r.NT);
    } else if (column == Standard) {
        // A swim with a status code (a DQ with its time, say) earns no standard.
        if (m_display.showStandards && !m_display.standard.table.isEmpty() && r.NT == 0) {
            // A record without an age counts as 99. The current age, when switched on and above 0,
            // replaces either: a swim at 12 by a swimmer now 14 is compared as 14.
            int age = r.Age == 0 ? 99 : r.Age;
            if (m_display.useCurrentAge && m_display.currentAge > 0) age = m_display.currentAge;
            int level = 0;
            value = sessions::GetStandard(m_display.standard, level, r.Score, results::ResultList::code(r.Sex),
                                          r.Distance, r.Stroke, age, course, false);
        }
    } else {
        // Without a pressed course button, Y goes to L, S goes to Y or L, and L goes to Y or S,
        // with gY2L choosing Y in the last two. With gY2L off an S swim is therefore shown in L; a
        // convertTo of "Y" overrides that. A score of 0 leaves the cell empty.
        QString to;
        if (r.Course == u'Y') to = QStringLiteral("L");
        else if (r.Course == u'S') to = m_session.gY2L ? QStringLiteral("Y") : QStringLiteral("L");
        else if (r.Course == u'L') to = m_session.gY2L ? QStringLiteral("Y") : QStringLiteral("S");
        if (!m_display.convertTo.isEmpty()) to = m_display.convertTo;
        if (r.Score != 0)
            value = basUtil::ScoreToTime(
                        results::ConvertTime(m_session.gConvert, r.Distance, r.Score, r.Stroke, course, to), true) +
                    to;
        // Remembering the options lets a later read or followConversionOptions() see that the
        // cached times are out of date.
        m_convertedWith = conversionOptions();
    }
    // An empty text is stored as well: a filled slot holding "" means worked out with no result,
    // so it is not computed again.
    slot = value;
    return value;
}

QString ResultsGridModel::text(int row, int column) const {
    if (row < 0 || row >= m_list.size()) return {};
    const results::ResultRecord& r = m_list.record(row);
    switch (column) {
    case Distance: return basUtil::DistanceText(r.Distance);
    case Stroke: return basUtil::StrokeText(r.Stroke, QStringLiteral("I"));
    case Time:
    case Standard:
    case Converted: return computed(row, column);
    case DQ: return r.NT == 5 ? QStringLiteral("DQ") : QString();
    case I_R: return results::ResultList::code(r.I_R);
    case P_F: return results::ResultList::code(r.F_P);
    case MeetEvent: return numberText(r.MtEv);
    case EventAge: {
        // The few age groups of the events, each text made once per process.
        static QHash<int, QString> groups;
        return keptValue(groups, r.Lo_Hi, 2000, [&r] { return basUtil::AgeGroupText(r.Lo_Hi); });
    }
    case AthleteAge: return numberText(r.Age);
    // Only the place treats 0 as nothing to show; an event number or age of 0 reads "0".
    case Place: return r.Place == 0 ? QString() : numberText(r.Place);
    case StartDate: return startText(r.Start);
    case Meet: return m_list.text(r.MName);
    case Comment: return m_list.text(r.Comment);
    default: return {};
    }
}

results::EventTexts ResultsGridModel::eventTexts(int row) const {
    return {text(row, MeetEvent), text(row, EventAge), text(row, Distance), text(row, Stroke), text(row, Time)};
}

// A valid parent is a cell, and cells of a table have no children, so both counts are 0 for it.
int ResultsGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_list.size(); }
int ResultsGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant ResultsGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    const int column = index.column();
    // The row is not checked against the list here, so the index must come from the present rows,
    // not from before a fill or removal.
    const results::ResultRecord& r = m_list.record(row);
    switch (role) {
    case Qt::DisplayRole:
        // The DQ column shows a tick instead of words; text() still gives "DQ" to callers that
        // want it written out.
        return column == DQ ? QVariant() : QVariant(text(row, column));
    case Qt::CheckStateRole:
        if (column == DQ) return r.NT == 5 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole: {
        static const QList<GridColumn> cols = columns();
        return int(cols.at(column).alignment);
    }
    case Qt::BackgroundRole: {
        // The cell colours come before the row colours: in a row with I_R of L, a ticked DQ cell
        // is red while the rest of the row is green.
        if (column == DQ && r.NT == 5) return QBrush(kLightRed);
        if (column == Time && text(row, Time).contains(QLatin1Char('X'))) return QBrush(kLightRed);
        const char16_t kind = QChar(r.I_R).toUpper().unicode();
        if (kind == u'N') return QBrush(kLightRed);
        if (kind == u'L') return QBrush(kLightGreen);
        if (kind == u'G') return QBrush(kYellow);
        return {};
    }
    case Qt::ForegroundRole:
        if (column == I_R && (r.I_R == u'L' || r.I_R == u'N')) return QBrush(Qt::black);
        return {};
    default:
        return {};
    }
}

QVariant ResultsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    static const QList<GridColumn> cols = columns();
    if (role == Qt::DisplayRole) return cols.at(section).caption;
    if (role == Qt::TextAlignmentRole) return int(cols.at(section).headingAlignment);
    if (role == Qt::BackgroundRole && section == m_sortedColumn) return QBrush(kYellow);
    return {};
}

} // namespace kvr
