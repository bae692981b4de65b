/*
 * Moves the report options between the OPTIONS row and plain window values, and the report printer
 * between the session and a PrinterId. Loading and saving both take their row from OpenOptionsRow
 * and handle each column as a step of its own within a guarded call. The session's upper-case flag
 * follows a save only once the row is written.
 */
#include "core/session/ReportPreferences.h"

#include "core/session/OptionsRow.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"

namespace kvr::sessions {

namespace {

// An option-button index read from the row: a value with no button of its own selects none.
int buttonIndex(double stored, int last) {
    // The range tests come before the casts, so a huge number is refused without being converted.
    // The last test refuses fractions: 1.5 casts to 1 and differs, while 2.0 passes.
    if (stored < 0 || stored > last || stored != static_cast<int>(stored))
        throw Error(340, QStringLiteral("Control array element '%1' doesn't exist").arg(stored));
    return static_cast<int>(stored);
}

} // namespace

std::optional<ReportPreferences> LoadReportPreferences(Session& s) {
    basErrors::ErrorExit exit(QStringLiteral("frmReptPref.LoadFields"));
    return basErrors::guarded(
        exit.source(),
        [&]() -> std::optional<ReportPreferences> {
            db::TableCursor row = OpenOptionsRow(s);
            ReportPreferences p;
            exit.step([&] { p.line1 = row.value(QStringLiteral("Line1")).toString(); });
            exit.step([&] { p.line2 = row.value(QStringLiteral("Line2")).toString(); });
            // The column holds only a yes or no, so button 2 is saved as false and comes back as
            // button 0.
            exit.step([&] { p.keyOption = row.value(QStringLiteral("RptUCase")).toBool() ? 1 : 0; });
            exit.step([&] {
                const QVariant noAge = row.value(QStringLiteral("NoAge"));
                // Null counts as button 0. When buttonIndex throws, the assignment does not happen
                // and noAge keeps its -1.
                p.noAge = buttonIndex(noAge.isNull() ? 0 : noAge.toDouble(), 2);
            });
            exit.step([&] {
                p.paperSize = buttonIndex(vb::Val(row.value(QStringLiteral("PaperSize")).toString()), 2);
            });
            return p;
        },
        []() -> std::optional<ReportPreferences> { return std::nullopt; });
}

OptionsSave SaveReportPreferences(Session& s, const ReportPreferences& values) {
    basErrors::ErrorExit exit(QStringLiteral("frmReptPref.SaveOptions"));
    return basErrors::guarded(
        exit.source(),
        [&] {
            db::TableCursor row = OpenOptionsRow(s);
            row.edit();
            const bool upper = values.keyOption == 1;
            if (values.noAge >= 0 && values.noAge <= 2)
                exit.step([&] { row.setValue(QStringLiteral("NoAge"), values.noAge); });
            exit.step([&] { row.setValue(QStringLiteral("Line1"), values.line1); });
            exit.step([&] { row.setValue(QStringLiteral("Line2"), values.line2); });
            exit.step([&] { row.setValue(QStringLiteral("RptUCase"), upper); });
            if (values.paperSize >= 0 && values.paperSize <= 2)
                exit.step([&] { row.setValue(QStringLiteral("PaperSize"), values.paperSize); });
            // A failed update drops the edit if it is still pending and returns before the session
            // is touched.
            if (!exit.step([&] { row.update(); })) {
                if (row.editing()) row.cancelUpdate();
                return OptionsSave::Refused;
            }
            s.gRptUcase = upper;
            return OptionsSave::Saved;
        },
        [] { return OptionsSave::Left; });
}

int MatchPrinterRow(const QList<PrinterId>& printers, const PrinterId& remembered) {
    for (int i = 0; i < printers.size(); ++i) {
        const PrinterId& p = printers.at(i);
        // The comparison is exact, letter case included, and the first of several equal rows wins.
        if (p.driver == remembered.driver && p.port == remembered.port && p.device == remembered.device) return i + 1;
    }
    return 0;
}

PrinterId ReportPrinter(const Session& s) {
    // The order must follow PrinterId's members: all three are strings, so a swap would still
    // compile.
    return {s.gRptPrinter, s.gRptDriver, s.gRptPort};
}

void SetReportPrinter(Session& s, const PrinterId& printer) {
    s.gRptPrinter = printer.device;
    s.gRptDriver = printer.driver;
    s.gRptPort = printer.port;
}

} // namespace kvr::sessions
