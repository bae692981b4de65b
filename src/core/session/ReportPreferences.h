#pragma once

#include "core/session/OptionsRow.h"
#include "core/session/PrinterMemory.h"

#include <QList>
#include <QString>
#include <optional>

// What every printed report takes from the options of the open database (header lines, upper-case
// names, the open age group's name, the paper size) and the choice of the report printer.
namespace kvr::sessions {

// The characters OPTIONS.Line1 and Line2 hold: a header box takes no more.
constexpr int kHeaderLineLength = 40;

// The report preferences window's controls as values.
struct ReportPreferences {
    QString line1;      // txtRptHead(0)
    QString line2;      // txtRptHead(1)
    int keyOption = 0;  // selected SSOKey button: 0 as keyed, 1 upper case only, 2 upper/lower case
    int noAge = -1;     // selected optOpenSenior button (0-2), -1 when none
    int paperSize = -1; // selected optPaper button (0-2), -1 when none
};

// LoadFields: the OPTIONS row as the controls show it; SSOKey 1 when RptUCase is set, else 0; a
// missing paper size shows 0. A stored choice outside 0-2 selects no button. Empty when the user
// left at an error.
std::optional<ReportPreferences> LoadReportPreferences(Session& s);

// SaveOptions: writes the values to the OPTIONS row (RptUCase only for "UPPERCASE Only"; an option
// with no selected button keeps its column) and sets gRptUcase.
OptionsSave SaveReportPreferences(Session& s, const ReportPreferences& values);

// The 1-based row of the printer list that is the remembered report printer: device, driver and
// port must all be equal. 0 when none is.
int MatchPrinterRow(const QList<PrinterId>& printers, const PrinterId& remembered);

// The report printer in the session (gRptPrinter, gRptDriver, gRptPort).
PrinterId ReportPrinter(const Session& s);
void SetReportPrinter(Session& s, const PrinterId& printer);

} // namespace kvr::sessions
