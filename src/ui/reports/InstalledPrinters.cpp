#include "ui/reports/InstalledPrinters.h"

#include <QPrinterInfo>

namespace kvr {

namespace {

sessions::PrinterId idOf(const QPrinterInfo& info) {
    if (info.isNull()) return {};
    return {info.printerName(), info.makeAndModel(), QString()};
}

std::optional<QList<sessions::PrinterId>>& givenPrinters() {
    static std::optional<QList<sessions::PrinterId>> printers;
    return printers;
}

} // namespace

void setInstalledPrinters(std::optional<QList<sessions::PrinterId>> printers) { givenPrinters() = std::move(printers); }

QList<sessions::PrinterId> installedPrinters() {
    if (givenPrinters()) return *givenPrinters();
    QList<sessions::PrinterId> printers;
    const QList<QPrinterInfo> available = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : available) printers << idOf(info);
    return printers;
}

sessions::PrinterId defaultPrinterId() { return idOf(QPrinterInfo::defaultPrinter()); }

} // namespace kvr
