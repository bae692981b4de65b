/*
 * Turns the sort, group and section texts of a run into changes to a template. applyRunSettings
 * works in place and in a set order: sort fields, then group keys, then band options, and last
 * Template::validate, which checks the combined result. Keys go through parseKey, and a text that
 * cannot be used ends the whole call with a SyntaxError quoting it. Changes made before such an
 * error stay in the template.
 */
#include "platform/report/RunSettings.h"

namespace kvr::report {

namespace {

[[noreturn]] void fail(const QString& what, const QString& text) {
    throw kvr::Error(kvr::err::SyntaxError, QStringLiteral("%1: %2").arg(what, text));
}

// "GROUP2" gives 2; "GROUPHDR.1.0" with prefix "GROUPHDR." gives 1 and 0.
int number(const QString& text, bool* ok) {
    const int n = text.toInt(ok);
    *ok = *ok && n >= 0 && n < 10;
    return n;
}

// Pads with keyless groups and never shortens: level 3 on a template with one group adds two, and
// level 2 stays without a key unless another text sets it.
void ensureLevel(Template& tpl, int level) {
    while (tpl.groups.size() < level)
        tpl.groups.append(Group());
}

} // namespace

SortField parseSortField(const QString& text) {
    SortField s;
    QString key = text.trimmed();
    if (key.startsWith(QLatin1Char('+')) || key.startsWith(QLatin1Char('-'))) {
        s.descending = key.startsWith(QLatin1Char('-'));
        key = key.mid(1);
    }
    try {
        s.key = parseKey(key);
    } catch (const kvr::Error& e) {
        fail(QStringLiteral("Sort field"), text + QStringLiteral(" (") + e.description() + QLatin1Char(')'));
    }
    return s;
}

void applyRunSettings(Template& tpl, const RunSettings& settings) {
    // Collected apart first, so a bad text throws before the template's own sort is touched.
    QList<SortField> sort;
    for (const QString& text : settings.sortFields)
        if (!text.trimmed().isEmpty())
            sort.append(parseSortField(text));
    if (!sort.isEmpty())
        tpl.sort = sort;

    for (const QString& text : settings.groupConditions) {
        const QStringList parts = text.split(QLatin1Char(';'));
        bool ok = parts.size() == 4 && parts.at(0).startsWith(QLatin1String("GROUP"), Qt::CaseInsensitive);
        const int level = ok ? number(parts.at(0).mid(5), &ok) : 0;
        if (!ok || level < 1 || parts.at(2).trimmed().compare(QLatin1String("ANYCHANGE"), Qt::CaseInsensitive) != 0)
            fail(QStringLiteral("Group condition"), text);
        const QString order = parts.at(3).trimmed().toUpper();
        if (order != QLatin1String("A") && order != QLatin1String("D"))
            fail(QStringLiteral("Group condition"), text);
        KeyRef key;
        try {
            key = parseKey(parts.at(1));
        } catch (const kvr::Error&) {
            fail(QStringLiteral("Group condition"), text);
        }
        ensureLevel(tpl, level);
        // Taken after ensureLevel, since appending may move the groups. "GROUP2;..." writes
        // groups[1]; keepTogether and the other options stay as they were.
        Group& g = tpl.groups[level - 1];
        g.key = key;
        g.order = order == QLatin1String("D") ? Group::Order::Descending : Group::Order::Ascending;
    }

    for (const QString& text : settings.sectionFormats) {
        const QStringList parts = text.split(QLatin1Char(';'));
        const QStringList id = parts.at(0).trimmed().toUpper().split(QLatin1Char('.'));
        bool ok = id.size() == 3 && (id.at(0) == QLatin1String("GROUPHDR") || id.at(0) == QLatin1String("GROUPFTR"));
        bool ok2 = false;
        // Section ids count from 0 and levels from 1: "GROUPHDR.1.0" gives level 2, sub 0.
        const int level = ok ? number(id.at(1), &ok) + 1 : 0;
        const int sub = ok ? number(id.at(2), &ok2) : 0;
        if (!ok || !ok2)
            fail(QStringLiteral("Section format"), text);
        const Band::Kind kind = id.at(0) == QLatin1String("GROUPHDR") ? Band::Kind::GroupHeader : Band::Kind::GroupFooter;
        QList<std::optional<bool>> flags;
        for (int i = 1; i < parts.size(); ++i) {
            const QString f = parts.at(i).trimmed().toUpper();
            if (f == QLatin1String("T"))
                flags.append(true);
            else if (f == QLatin1String("F"))
                flags.append(false);
            else if (f == QLatin1String("X") || i > 8)
                flags.append(std::nullopt); // the ninth part on is the band colour, not used
            else
                fail(QStringLiteral("Section format"), text);
        }
        // A short text such as "GROUPHDR.0.0;X;T" is padded, so at(0) to at(4) below stay in range
        // and absent options change nothing.
        while (flags.size() < 5)
            flags.append(std::nullopt);

        ensureLevel(tpl, level);
        QList<int> found;
        for (int i = 0; i < tpl.bands.size(); ++i)
            if (tpl.bands.at(i).kind == kind && tpl.bands.at(i).level == level)
                found.append(i);
        // sub picks among the matching bands in template order. With one such band, 0 takes it, 1
        // appends a second and 2 is refused.
        if (sub >= found.size()) {
            if (sub != found.size())
                fail(QStringLiteral("Section format"), text);
            // A group without that band still gets the option, on an empty band.
            Band b;
            b.kind = kind;
            b.level = level;
            tpl.bands.append(b);
            found.append(int(tpl.bands.size()) - 1);
        }
        Band& band = tpl.bands[found.at(sub)];
        if (flags.at(0))
            band.visible = *flags.at(0);
        if (flags.at(1))
            band.newPageBefore = *flags.at(1);
        if (flags.at(2))
            band.newPageAfter = *flags.at(2);
        // Kept on the group, not the band, so a GROUPFTR text changes it as well.
        if (flags.at(3))
            tpl.groups[level - 1].keepTogether = *flags.at(3);
        if (flags.at(4))
            band.suppressIfEmpty = *flags.at(4);
    }
    // Catches keys that parse but name an unknown table or formula. Sort fields from a run have
    // sourceLine 0, so their errors carry no line.
    tpl.validate();
}

} // namespace kvr::report
