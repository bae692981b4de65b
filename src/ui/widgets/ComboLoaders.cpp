/*
 * Fills combo boxes from lists and sets their current entry. SelectFavourite and LoadMeetTypes
 * treat entry 0 as the place to fall back on, and match the other entries without regard to case.
 */
#include "ui/widgets/ComboLoaders.h"

#include <QComboBox>

#include <algorithm>

namespace kvr {

void LoadComboFromArray(QComboBox* combo, const QVariantList& list, int first, int last) {
    for (int i = qMax(first, 0); i <= last && i < list.size(); ++i)
        combo->addItem(list.at(i).toString());
    if (combo->count() > 0) combo->setCurrentIndex(0);
}

void SelectFavourite(QComboBox* combo, const QString& favourite, bool byData) {
    if (favourite.isEmpty()) return;
    const int i = byData ? combo->findData(favourite, Qt::UserRole, Qt::MatchFixedString)
                         : combo->findText(favourite, Qt::MatchFixedString);
    // Above 0 leaves out both -1 (not found) and the first entry.
    if (i > 0) combo->setCurrentIndex(i);
}

void LoadMeetTypes(QComboBox* combo, const std::optional<QStringList>& types, bool keepChosen) {
    const QString chosen = keepChosen && combo->currentIndex() > 0 ? combo->currentData().toString() : QString();
    // Read before clear() drops the entries: the old codes are needed below to recognise a renamed
    // type.
    QStringList before;
    for (int i = 1; i < combo->count(); ++i) before << combo->itemData(i).toString();
    combo->clear();
    combo->addItem(QString(), QString());
    QStringList after;
    // Without types only the empty entry is left.
    for (qsizetype i = 1; types && i < types->size(); ++i) {
        const QString abbr = types->at(i).section(QLatin1Char(';'), 0, 0);
        combo->addItem(abbr + QStringLiteral("  ") + types->at(i).section(QLatin1Char(';'), 1), abbr);
        after << abbr;
    }
    if (chosen.isEmpty()) return;
    int index = combo->findData(chosen, Qt::UserRole, Qt::MatchFixedString);
    if (index < 0) {
        QStringList gone, added;
        for (const QString& code : before)
            if (!after.contains(code, Qt::CaseInsensitive)) gone << code;
        for (const QString& code : after)
            if (!before.contains(code, Qt::CaseInsensitive)) added << code;
        // With A, B, C before and A, B, D after, a chosen C selects D. Two codes gone or two added
        // leave the pairing unclear, so the empty entry is selected.
        if (gone.size() == 1 && added.size() == 1) index = combo->findData(added[0], Qt::UserRole, Qt::MatchFixedString);
    }
    combo->setCurrentIndex(std::max(0, index));
}

} // namespace kvr
