#pragma once

#include <QString>

class QComboBox;

namespace kvr {

class Workspace;

// Fills a standards combo: a blank item, then "name  year description" per catalogued standard in
// stored order, the table name as the item's data. Selects the standard named selected (letter case
// ignored; a later match wins), else the blank item. Only the blank item without an open database.
// Answers the number of standards listed.
int fillStandardsCombo(QComboBox* combo, Workspace& ws, const QString& selected);

} // namespace kvr
