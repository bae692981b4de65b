/*
 * Feeds two grids: a list of swimmers, and a list of events with one swimmer's results in each
 * round. Rows arrive through setRows and are read through data(); in the event grid
 * meets::cellColumn tells which columns are result cells, and the stored result is looked up by
 * event and round at each read. Nothing is written to the database here: setData only announces
 * typed text through cellTyped, and the grid shows a new value once setResults or setRows brings
 * it.
 */
#include "ui/results/ResNaModels.h"

#include "core/app/basUtil.h"

#include <QBrush>
#include <QColor>

namespace kvr {

namespace {
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;
// The light red of disqualified swims and exhibition times.
const QColor kLightRed(255, 192, 192);

// Headings are centred (as the header's own default) unless the column gives another alignment.
GridColumn column(const char* caption, int source, int width, Qt::Alignment align, Qt::Alignment heading = Qt::AlignCenter,
                  bool editable = false) {
    GridColumn c(QString::fromLatin1(caption), source, width, align);
    c.headingAlignment = heading;
    c.editable = editable;
    return c;
}
} // namespace

// The entries stand in the order of the Column enum, because data() reads the column number as a
// Column. A column moved in one must be moved in the other.
QList<GridColumn> ResNaAthleteModel::columns() {
    return {column("Last Name", Last, 1544, kLeft, kLeft), column("First Name", First, 1200, kLeft, kLeft),
            column("Mid", Initial, 400, kCentre, kCentre),   column("Gen", Sex, 400, kCentre),
            column("Age", Age, 765, kRight, kCentre),        column("", Spare, 45, kLeft)};
}

QVariant ResNaAthleteModel::data(const QModelIndex& index, int role) const {
    const meets::SwimmerRow* row = rowAt(index);
    if (!row) return {};
    const meets::SwimmerRow& a = *row;
    const int c = index.column();
    if (role == Qt::TextAlignmentRole) return cellAlignment(c);
    const bool mark = (c == Last || c == First) && m_rows.size() > 1 && a.Athlete == m_current;
    if (role == Qt::BackgroundRole) return mark ? QVariant(QBrush(Qt::yellow)) : QVariant();
    // The text turns black together with the yellow, so a marked name stays readable whatever text
    // colour the view would use.
    if (role == Qt::ForegroundRole) return mark ? QVariant(QBrush(Qt::black)) : QVariant();
    if (role != Qt::DisplayRole) return {};
    switch (Column(c)) {
    case Last: return basUtil::ProperCaseName(a.Last);
    case First: return basUtil::ProperCaseName(a.First);
    case Initial: return a.Initial;
    case Sex: return a.Sex;
    case Age: return a.age > 0 ? QString::number(a.age) : QString();
    default: return {};
    }
}

// The order again follows the Column enum. The result columns must also stay together from
// FinalTime to TrialDQ, since setResults announces them as one range.
QList<GridColumn> ResNaEventModel::columns() {
    const auto cell = [](const char* caption, int source, int width, Qt::Alignment align) {
        return column(caption, source, width, align, kCentre, true);
    };
    return {column("Event\n#", MtEv, 480, kRight, kCentre),
            column("", MtEvX, 195, kLeft),
            column("Age", LoHi, 610, kRight, kCentre),
            column("Gen", Sex, 375, kCentre, kCentre),
            column("Distance", Distance, 705, kRight, kCentre),
            column("Stroke", Stroke, 645, kLeft, kCentre),
            cell("Final\nTime", FinalTime, 1000, kRight),
            cell("Fin\nDQ", FinalDQ, 330, kCentre),
            cell("Final\nPlace", FinalPlace, 500, kRight),
            cell("Prelim\nTime", PrelimTime, 1000, kRight),
            cell("Pre\nDQ", PrelimDQ, 330, kCentre),
            cell("Prelim\nPlace", PrelimPlace, 500, kRight),
            cell("Semi\nTime", SemiTime, 1000, kRight),
            cell("Sem\nDQ", SemiDQ, 400, kCentre),
            cell("Semi\nPlace", SemiPlace, 500, kRight),
            cell("Swim Off\nTime", SwimOffTime, 1000, kRight),
            cell("SO\nDQ", SwimOffDQ, 330, kCentre),
            cell("Time Trial\nTime", TrialTime, 1000, kRight),
            cell("TT\nDQ", TrialDQ, 330, kCentre),
            column("", Spare, 45, kLeft)};
}

void ResNaEventModel::setRows(QList<meets::EventRow> rows, meets::SwimmerResults stored,
                              const meets::CellTarget& swimmer, const QString& courseLetter) {
    // Rows, stored results and swimmer are replaced in one reset, because data() and target()
    // combine them: new events beside old results would show one swimmer's times under another.
    resetRows(std::move(rows), [&] {
        m_stored = std::move(stored);
        m_swimmer = swimmer;
        // The event is left blank here; target() fills it in for the row asked about.
        m_swimmer.event = results::MeetEventRec();
        m_courseLetter = courseLetter;
    });
}

// A row outside the list gives the swimmer with a blank event, so a caller with no current row has
// to check for that itself.
meets::CellTarget ResNaEventModel::target(int row) const {
    meets::CellTarget t = m_swimmer;
    if (row >= 0 && row < m_rows.size()) t.event = meets::eventRecord(m_rows[row], m_courseLetter);
    return t;
}

void ResNaEventModel::setResults(meets::SwimmerResults stored) {
    m_stored = std::move(stored);
    // Only the result columns read m_stored, so the event columns need no repaint, and the rows
    // and the user's place in the grid stay.
    columnsChanged(FinalTime, TrialDQ);
}

// Null for a column that is not a result cell and for a row outside the list. The pointer comes
// from a lookup in m_stored, which setRows and setResults replace, so it must not be kept across
// those calls.
const meets::StoredResult* ResNaEventModel::result(int row, int column) const {
    const auto cell = meets::cellColumn(column);
    if (!cell || row < 0 || row >= m_rows.size()) return nullptr;
    return m_stored.find(m_rows[row].MtEvent, cell->round);
}

QString ResNaEventModel::cellText(int row, int column) const {
    return data(index(row, column), Qt::DisplayRole).toString();
}

QVariant ResNaEventModel::data(const QModelIndex& index, int role) const {
    const meets::EventRow* row = rowAt(index);
    if (!row) return {};
    const meets::EventRow& e = *row;
    const int c = index.column();
    if (role == Qt::TextAlignmentRole) return cellAlignment(c);
    const auto cell = meets::cellColumn(c);
    const meets::StoredResult* stored = cell ? m_stored.find(e.MtEvent, cell->round) : nullptr;
    // A DQ cell consists of its tick and its colour. The display role gives nothing, so cellText()
    // is empty for it.
    if (cell && cell->kind == meets::CellKind::DQ) {
        if (role == Qt::CheckStateRole) return meets::dqTicked(stored) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::BackgroundRole && meets::dqTicked(stored)) return QBrush(kLightRed);
        return {};
    }
    if (cell && cell->kind == meets::CellKind::Time && role == Qt::BackgroundRole) {
        // The colour depends on the text made for the cell: a capital X anywhere in it turns the
        // cell red.
        if (meets::timeCellText(stored).contains(QLatin1Char('X'))) return QBrush(kLightRed);
        return {};
    }
    // Display and edit roles give the same text, so an editor opens with what the cell shows and
    // setData can compare the two.
    if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
    if (cell) return cell->kind == meets::CellKind::Time ? meets::timeCellText(stored) : meets::placeCellText(stored);
    switch (Column(c)) {
    case MtEv: return e.MtEv;
    case MtEvX: return e.MtEvX;
    case LoHi: return basUtil::AgeGroupText(e.Lo_Hi);
    case Sex: return e.Sex;
    // Distances from 9000 up skip DistanceText and show as the plain number, so 9001 reads "9001".
    case Distance: return e.Distance < 9000 ? basUtil::DistanceText(e.Distance) : QString::number(e.Distance);
    // Only strokes 1 to 5 have a text here; 0 or 6 leaves the cell empty.
    case Stroke: return e.Stroke >= 1 && e.Stroke <= 5 ? basUtil::StrokeText(e.Stroke, QStringLiteral("I")) : QString();
    default: return {};
    }
}

Qt::ItemFlags ResNaEventModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto cell = meets::cellColumn(index.column());
    // A DQ cell is a tick the user sets: the window toggles it on a click or Space.
    if (cell) f |= cell->kind == meets::CellKind::DQ ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

// True means the text was handed on, not that it was stored: the model itself is unchanged. Text
// equal to what the cell shows is refused, so leaving an editor untouched causes no write.
bool ResNaEventModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) return false;
    const auto cell = meets::cellColumn(index.column());
    if (!cell || cell->kind == meets::CellKind::DQ) return false;
    const QString previous = cellText(index.row(), index.column());
    const QString text = value.toString();
    if (text == previous) return false;
    // The edit carries its own copy of the target and of the earlier text, so it still names the
    // right swimmer and event if the receiver refills the grid.
    emit cellTyped({target(index.row()), index.column(), text, previous});
    return true;
}

} // namespace kvr
