#pragma once

#include "platform/report/Template.h"

#include <QStringList>

namespace kvr::report {

// What a run may change in a template before it is laid out (docs/report-templates.md, "Runs").
struct RunSettings {
    // "+{RMEETI.MTEV}" ascending, "-{HEALTH.DATE}" descending; braces and the "+" may be left out;
    // empty texts are skipped. When any is given they replace the template's [sort].
    QStringList sortFields;
    // "GROUP2;{@name};ANYCHANGE;A": the key and order (A or D) of group level 2.
    QStringList groupConditions;
    // "GROUPHDR.0.0;X;T;X;X;X;X;X;X;255.255.255": options of the first band of the header of
    // group level 1 (GROUPFTR for the footer): visible, new page before, new page after,
    // keep together, suppress when empty; T sets, F clears, X leaves the template's choice.
    QStringList sectionFormats;
};

// Throws kvr::Error (SyntaxError) naming the text it could not use.
SortField parseSortField(const QString& text);

// Applies the settings to the template and checks the result. Throws kvr::Error.
void applyRunSettings(Template& tpl, const RunSettings& settings);

} // namespace kvr::report
