/*
 * Turns Qt's printer descriptions into basUtil::PrinterId values.
 */
#include "ui/app/InstalledPrinters.h"

#include <QPrinterInfo>

namespace kvr {

namespace {

basUtil::PrinterId idOf(const QPrinterInfo& info) {
    // Qt gives a null info when there is no default printer; it becomes an empty PrinterId.
    if (info.isNull()) return {};
    // The third field is left empty here.
    return {info.printerName(), info.makeAndModel(), QString()};
}

} // namespace

QList<basUtil::PrinterId> installedPrinters() {
    QList<basUtil::PrinterId> printers;
    const QList<QPrinterInfo> available = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : available) printers << idOf(info);
    return printers;
}

basUtil::PrinterId defaultPrinterId() { return idOf(QPrinterInfo::defaultPrinter()); }

} // namespace kvr
