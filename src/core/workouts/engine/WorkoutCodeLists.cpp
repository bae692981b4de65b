/*
 * Reads the code tables into session lists and serves combo box items and names from those lists.
 * The loaders must run before the item and name functions, which look at the session and not at
 * the database. Three loaders start from a placeholder and overwrite it with the first row they
 * find, so an empty table still leaves something to show. They run under the error handler, while
 * the group loader does not and lets its errors reach the caller.
 */
#include "core/workouts/engine/WorkoutCodeLists.h"

#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"
#include "platform/db/Database.h"
#include "platform/db/TableCursor.h"

namespace kvr::basDKUtil {

namespace {

QString textOf(const QVariant& v) {
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

// A Null code or name in a code table is an error, as it always was for these loaders.
QString requiredText(const db::TableCursor& cursor, const char* field) {
    const QVariant v = cursor.value(QString::fromLatin1(field));
    if (v.isNull() || !v.isValid())
        throw Error(94, QStringLiteral("Invalid use of Null"));
    return v.toString();
}

// Null and blank text count as 0; other values go through text and vb::Val, so the column may hold
// numbers or text.
int numberOf(const QVariant& v) {
    const QString t = textOf(v).trimmed();
    return t.isEmpty() ? 0 : vb::CInt(vb::Val(t));
}

} // namespace

void gLoadDKEnergyArray(db::Database& db, Session& s) {
    basErrors::guarded(QStringLiteral("basUtil.gLoadDKEnergyArray"), [&] {
        // All ten entries exist before the table is opened, so a failure further down still leaves
        // a list that can be indexed by energy number.
        s.gDKEnergy = QList<DKEnergyEntry>(10);
        s.gDKEnergy[0] = {QStringLiteral(" "), QStringLiteral("Undefined "), 0};
        db::TableCursor energy = db.openTable(QStringLiteral("Energy"));
        energy.setIndex(QStringLiteral("energyno"));
        if (energy.recordCount() == 0) return;
        for (int i = 1; i <= 9; ++i) {
            // A number without a row keeps its default entry, so the other levels do not shift.
            if (!energy.seek(QStringLiteral("="), {i})) continue;
            s.gDKEnergy[i] = {requiredText(energy, "energy_abbr"), requiredText(energy, "energy_name"),
                              numberOf(energy.value(QStringLiteral("stress_index")))};
        }
    }, [] {});
}

void gLoadDKWorkStrokeArray(db::Database& db, Session& s) {
    basErrors::guarded(QStringLiteral("basUtil.gLoadDKWorkStrokeArray"), [&] {
        QList<DKCategoryEntry>& list = s.gDKCategories;
        list = {{QStringLiteral("S"), QStringLiteral("Swim"), 1}};
        // The last slot filled so far, -1 for none. It runs on from the types of work into the
        // strokes, which keeps both in one unbroken list.
        int n = -1;
        // Each row replaces the placeholder in its slot or adds one; the stroke placeholder takes the
        // slot after the types of work (slot 0 when there are none).
        auto put = [&list](int slot, const DKCategoryEntry& entry) {
            while (list.size() <= slot)
                list.append(DKCategoryEntry{});
            list[slot] = entry;
        };
        db::TableCursor work = db.openTable(QStringLiteral("WorkCategory"));
        work.setIndex(QStringLiteral("workabbr"));
        for (work.moveFirst(); !work.eof(); work.moveNext())
            put(++n, {requiredText(work, "stroke_abbr"), requiredText(work, "stroke_name"), 1});
        db::TableCursor stroke = db.openTable(QStringLiteral("StrokeCategory"));
        stroke.setIndex(QStringLiteral("strokeabbr"));
        // With three types of work n is 2: the list is cut or grown to four slots and the
        // placeholder goes into slot 3. The first stroke row then has n 3 and overwrites it.
        list.resize(n + 2);
        list[n + 1] = {QStringLiteral("FR"), QStringLiteral("Free"), 2};
        for (stroke.moveFirst(); !stroke.eof(); stroke.moveNext())
            put(++n, {requiredText(stroke, "stroke_abbr"), requiredText(stroke, "stroke_name"), 2});
    }, [] {});
}

void gLoadDKSetDescArray(db::Database& db, Session& s) {
    basErrors::guarded(QStringLiteral("basUtil.gLoadDKSetDescArray"), [&] {
        s.gDKSetDesc = QStringList{QStringLiteral("Freestyle")};
        db::TableCursor sets = db.openTable(QStringLiteral("SetDescriptions"));
        sets.setIndex(QStringLiteral("setname"));
        int n = -1;
        for (sets.moveFirst(); !sets.eof(); sets.moveNext()) {
            const QString name = requiredText(sets, "set_name");
            // The first row takes the place of the placeholder; later ones are appended.
            if (++n == 0)
                s.gDKSetDesc[0] = name;
            else
                s.gDKSetDesc.append(name);
        }
    }, [] {});
}

// A preferred name replaces both first name and initial; without one, the initial follows the
// first name when it is not empty. The blank before the last name is added in either case, so a
// swimmer with no names at all gives a single blank.
QString DKUserDisplayName(const QVariant& pref, const QVariant& first, const QVariant& initial,
                          const QVariant& last) {
    QString name = vb::Trim(textOf(pref));
    if (name.isEmpty()) {
        name = vb::Trim(textOf(first));
        const QString init = textOf(initial);
        if (!init.isEmpty()) name += QLatin1Char(' ') + init;
    }
    return name + QLatin1Char(' ') + vb::Trim(textOf(last));
}

void gLoadDKUsers(db::Database& db, Session& s, int kind, XArrayObject& list) {
    (void)kind;
    // The generic row is put in first and overwritten by the first swimmer, because n then is 1 as
    // well.
    list.redim(1, 1, 0, 2);
    list.setValue(1, 0, false);
    list.setValue(1, 1, QStringLiteral("---"));
    list.setValue(1, 2, QStringLiteral("Generic"));
    db::TableCursor athletes = db.openTable(QStringLiteral("ATHLETE"));
    int n = 0;
    for (athletes.moveFirst(); !athletes.eof(); athletes.moveNext()) {
        ++n;
        list.redimPreserve(1, n, 0, 2);
        list.setValue(n, 0, false);
        list.setValue(n, 1, textOf(athletes.value(QStringLiteral("Athlete"))));
        list.setValue(n, 2, DKUserDisplayName(athletes.value(QStringLiteral("Pref")),
                                              athletes.value(QStringLiteral("First")),
                                              athletes.value(QStringLiteral("Initial")),
                                              athletes.value(QStringLiteral("Last"))));
    }
    // Entry i matches list row i, as entry 0 is taken by the unknown group. Without swimmers n is
    // 0, so the generic row of the list gets no entry here.
    s.gDKUsers = {{QStringLiteral("0"), QStringLiteral("Unknown"), 5}};
    for (int i = 1; i <= n; ++i)
        s.gDKUsers.append({list.value(i, 1).toString(), list.value(i, 2).toString(), 5});
}

// The item's number is the index in gDKEnergy, which is the energy number stored with a line.
// Entries with a blank abbreviation are skipped; that covers entry 0, for which the fixed first
// item stands.
QStringList EnergyComboItems(const Session& s) {
    QStringList items{QStringLiteral("   ;Undefined;0")};
    for (int i = 0; i < s.gDKEnergy.size(); ++i) {
        const DKEnergyEntry& e = s.gDKEnergy.at(i);
        if (!vb::Trim(e.abbr).isEmpty())
            items << e.abbr + QLatin1Char(';') + e.name + QLatin1Char(';') + QString::number(i);
    }
    return items;
}

QStringList CategoryComboItems(const Session& s, int kind) {
    QStringList items;
    // Slots without an abbreviation are left out, so an item's position need not match its index
    // in gDKCategories.
    for (const DKCategoryEntry& c : s.gDKCategories)
        if (c.kind == kind && !vb::Trim(c.abbr).isEmpty()) items << c.abbr + QLatin1Char(';') + c.name;
    return items;
}

QStringList SetDescComboItems(const Session& s) {
    return s.gDKSetDesc;
}

// Code and kind must both match exactly. gLoadDKUsers gives its entries kind 5, so a lookup with
// kind 6 finds none of them and falls through to the default.
QString DKUserName(const Session& s, const QString& code, int kind) {
    for (const DKUserEntry& u : s.gDKUsers)
        if (u.kind == kind && u.code == code) return u.name;
    return kind == 6 ? QStringLiteral("Undefined") : QStringLiteral("Generic");
}

} // namespace kvr::basDKUtil
