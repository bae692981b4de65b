/*
 * Turns the print system's printer descriptions into the texts sessions keep; the full list and
 * the default printer share one conversion, where a null description gives three empty texts.
 */
#include "ui/reports/InstalledPrinters.h"

#include <QPrinterInfo>

namespace kvr {

namespace {

sessions::PrinterId idOf(const QPrinterInfo& info) {
    if (info.isNull()) return {};
    return {info.printerName(), info.makeAndModel(), QString()};
}

} // namespace

QList<sessions::PrinterId> installedPrinters() {
    QList<sessions::PrinterId> printers;
    const QList<QPrinterInfo> available = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : available) printers << idOf(info);
    return printers;
}

sessions::PrinterId defaultPrinterId() { return idOf(QPrinterInfo::defaultPrinter()); }

} // namespace kvr
