#pragma once

#include <QStringList>
#include <QVariantList>
#include <optional>

class QComboBox;

namespace kvr {

// Fills combo with the elements first to last of list, each as text, after what it held, and
// selects its first entry. Indexes outside the list are passed over.
void LoadComboFromArray(QComboBox* combo, const QVariantList& list, int first, int last);

// Fills combo with an empty entry and the meet types of types (entries "ABBR;Description" from the
// second on), each shown as "ABBR  Description" with ABBR as its data. With keepChosen the type
// chosen before stays chosen, or the new code of a renamed one (one code gone, one come).
void LoadMeetTypes(QComboBox* combo, const std::optional<QStringList>& types, bool keepChosen);

// Selects the entry after the first whose text (or data, byData) is favourite, ignoring case; an
// empty favourite or one not listed changes nothing.
void SelectFavourite(QComboBox* combo, const QString& favourite, bool byData);

} // namespace kvr
