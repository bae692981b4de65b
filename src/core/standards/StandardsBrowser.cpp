/*
 * Supplies the standards grid with its rows, sort orders, lists, headers and cell texts, without
 * touching any widget. A BrowserFilter becomes a query in browseRows, and the rows it returns can
 * feed ageGroupEntries, whose keys go back into the filter and are read by ageKeyRange. Time
 * columns are numbered from 6 and 18, and timeColumnSlot maps them to the slots of the chosen
 * course. The functions keep no state between calls; the caller holds the filter and the
 * relaysFirst flag.
 */
#include "core/standards/StandardsBrowser.h"

#include "core/app/basUtil.h"
#include "core/standards/StandardsStore.h"

namespace kvr::standards {

namespace {

// Positions matter: 0-4 belong to the grid columns of the same number, 5 and 6 to the two
// directions of the "I/R" column. The list is also the set of orders browseRows accepts.
const QStringList& knownOrders() {
    static const QStringList orders{
        QStringLiteral("Sex,Lo_Age,Hi_Age,Stroke,Distance"),     QStringLiteral("Lo_Age,Hi_Age,Stroke,Distance,Sex"),
        QStringLiteral("Hi_Age,Lo_Age,Stroke,Distance,Sex"),     QStringLiteral("Distance,Stroke,Sex,Lo_Age,Hi_Age"),
        QStringLiteral("Stroke,Distance,Sex,Lo_Age,Hi_Age"),     QStringLiteral("I_R Desc,Hi_Age,Lo_Age,Stroke,Distance,Sex"),
        QStringLiteral("I_R,Hi_Age,Lo_Age,Stroke,Distance,Sex"),
    };
    return orders;
}

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

QList<StandardRow> browseRows(db::Database& db, const QString& table, const BrowserFilter& filter) {
    // Each condition is added together with its parameter, as the values are bound by position.
    // Female and stroke 2 give "Std > 0 AND Sex = ? AND Stroke = ?" with "F" and 2.
    QStringList where{QStringLiteral("Std > 0")};
    QVariantList params;
    if (filter.sex != SexFilter::Both) {
        where << QStringLiteral("Sex = ?");
        params << (filter.sex == SexFilter::Male ? QStringLiteral("M") : QStringLiteral("F"));
    }
    int low = 0, high = 0;
    // An empty key gives false, so no age condition is added and all ages pass.
    if (ageKeyRange(filter.ageKey, low, high)) {
        where << QStringLiteral("Lo_Age = ?") << QStringLiteral("Hi_Age = ?");
        params << low << high;
    }
    if (filter.stroke > 0) {
        where << QStringLiteral("Stroke = ?");
        params << filter.stroke;
    }
    if (filter.distance > 0) {
        where << QStringLiteral("Distance = ?");
        params << filter.distance;
    }
    // The order is passed on as query text and not as a bound value, so only a text from the known
    // list gets through.
    const QString order = knownOrders().contains(filter.sortOrder) ? filter.sortOrder : kDefaultSortOrder;
    return selectRows(db, table, where.join(QStringLiteral(" AND ")), params, order);
}

int distanceOfEntry(int entry) {
    // Entry 4 gives 200 and entry 11 gives 9991; the leading 0 is the entry for all distances.
    static const int distances[] = {0, 25, 50, 100, 200, 400, 500, 800, 1000, 1500, 1650, 9991, 9992, 9993};
    return entry >= 0 && entry <= 13 ? distances[entry] : 0;
}

bool sortOrderForColumn(int column, bool& relaysFirst, QString& order) {
    switch (column) {
    case 0: order = knownOrders().at(0); return true;
    case 1: order = knownOrders().at(1); return true;
    case 2: order = knownOrders().at(2); return true;
    case 3: order = knownOrders().at(3); return true;
    case 4: order = knownOrders().at(4); return true;
    case 5:
        // Turned over before it is used: starting from false, the first click sorts "I_R Desc",
        // which puts "R" ahead of "I".
        relaysFirst = !relaysFirst;
        order = knownOrders().at(relaysFirst ? 5 : 6);
        return true;
    default: return false;
    }
}

QList<AgeGroupEntry> ageGroupEntries(const QList<StandardRow>& rows) {
    QList<AgeGroupEntry> entries;
    int lastLow = 0, lastHigh = 0;
    for (const StandardRow& r : rows) {
        // Only the row before is compared, so the rows must come sorted by age range for each
        // range to appear once.
        if (r.loAge == lastLow && r.hiAge == lastHigh) continue;
        AgeGroupEntry e;
        e.key = twoDigits(r.loAge) + twoDigits(r.hiAge);
        // Tested first, because 0 to 99 would also meet the next condition and read "99 & Under".
        if (r.loAge == 0 && r.hiAge == 99) e.text = QStringLiteral("Open");
        else if (r.loAge == 0) e.text = twoDigits(r.hiAge) + QStringLiteral(" & Under");
        else if (r.hiAge == 99) e.text = twoDigits(r.loAge) + QStringLiteral(" & Over");
        else e.text = twoDigits(r.loAge) + QStringLiteral(" - ") + twoDigits(r.hiAge);
        entries << e;
        lastLow = r.loAge;
        lastHigh = r.hiAge;
    }
    return entries;
}

bool ageKeyRange(const QString& key, int& low, int& high) {
    if (key.size() != 4) return false;
    bool okLow = false, okHigh = false;
    // low and high may be written even when the result is false, so use them only after true.
    low = key.left(2).toInt(&okLow);
    high = key.right(2).toInt(&okHigh);
    return okLow && okHigh;
}

// Each course has a block of 12 slots: 0-11 short-course metres, 12-23 long-course metres, 24-35
// yards. An entry other than 1 or 2 counts as yards.
int courseOffset(int courseEntry) { return courseEntry == 1 ? 0 : courseEntry == 2 ? 12 : 24; }

QString courseText(int courseEntry) {
    return courseEntry == 1 ? QStringLiteral("SCM") : courseEntry == 2 ? QStringLiteral("LCM") : QStringLiteral("SCY");
}

bool timeColumnSlot(int column, int courseEntry, int& slot, bool& faster) {
    if (column < kFirstFasterColumn || column >= kFirstSlowerColumn + kDesignators) return false;
    faster = column < kFirstSlowerColumn;
    // Column 20 with entry 0 is a slower column: 24 + 20 - 18 gives slot 26. Column 8 with entry 2
    // is a faster one: 12 + 8 - 6 gives 14.
    slot = courseOffset(courseEntry) + column - (faster ? kFirstFasterColumn : kFirstSlowerColumn);
    return true;
}

QString timeColumnHeader(int column, int courseEntry, const std::array<QString, kDesignators>& codes) {
    int slot = 0;
    bool faster = false;
    if (!timeColumnSlot(column, courseEntry, slot, faster)) return {};
    // The codes are the same for every course, so the index leaves out the course offset that slot
    // contains.
    const int i = column - (faster ? kFirstFasterColumn : kFirstSlowerColumn);
    return (faster ? QStringLiteral("Faster ") : QStringLiteral("Slower ")) + courseText(courseEntry) +
           QLatin1Char('\n') + codes.at(i);
}

QStringList designatorEntries(const std::array<QString, kDesignators>& codes) {
    QStringList entries{QStringLiteral("All")};
    for (const QString& code : codes)
        if (!code.isEmpty()) entries << code;
    return entries;
}

QList<int> visibleTimeColumns(const std::array<QString, kDesignators>& codes, Speed speed, int designatorEntry) {
    // The designator list holds the non-empty codes in order; entry d is the d-th of them.
    int chosen = -1;
    if (designatorEntry >= 1) {
        int seen = 0;
        // Counts as designatorEntries does, skipping empty codes: with "A", "", "B", entry 2 finds
        // index 2 and so columns 8 and 20. An entry past the last code finds nothing, and no
        // column is shown.
        for (int i = 0; i < kDesignators && chosen < 0; ++i)
            if (!codes.at(i).isEmpty() && ++seen == designatorEntry) chosen = i;
    }
    QList<int> columns;
    for (int i = 0; i < kDesignators; ++i) {
        if (codes.at(i).trimmed().isEmpty()) continue;
        if (designatorEntry >= 1 && i != chosen) continue;
        // With no speed chosen yet, both tests pass and both kinds are shown.
        if (speed != Speed::Slower) columns << kFirstFasterColumn + i;
        if (speed != Speed::Faster) columns << kFirstSlowerColumn + i;
    }
    // The loop yields 6, 18, 7, 19; sorting puts all faster columns ahead of the slower ones.
    std::sort(columns.begin(), columns.end());
    return columns;
}

int firstTimeColumn(Speed speed) { return speed == Speed::Slower ? kFirstSlowerColumn : kFirstFasterColumn; }

// Zero or less means no time is set and leaves the cell blank.
QString timeCellText(qint32 time) { return time > 0 ? basUtil::ScoreToTime(time, true) : QString(); }

// Distance and stroke appear as their stored numbers, so the last line reads like "100 2?".
QString removeRowQuestion(const StandardRow& row) {
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Remove Standard for:") + crlf + QStringLiteral("Sex:") + row.sex + crlf +
           QStringLiteral("Low Age:") + QString::number(row.loAge) + crlf + QStringLiteral("High Age: ") +
           QString::number(row.hiAge) + crlf + QString::number(row.distance) + QLatin1Char(' ') +
           QString::number(row.stroke) + QLatin1Char('?');
}

} // namespace kvr::standards
