#include "ui/reports/InstalledPrinters.h"

#include <QPrinterInfo>

namespace kvr {

namespace {

basUtil::PrinterId idOf(const QPrinterInfo& info) {
    if (info.isNull()) return {};
    return {info.printerName(), info.makeAndModel(), QString()};
}

std::optional<QList<basUtil::PrinterId>>& givenPrinters() {
    static std::optional<QList<basUtil::PrinterId>> printers;
    return printers;
}

} // namespace

void setInstalledPrinters(std::optional<QList<basUtil::PrinterId>> printers) { givenPrinters() = std::move(printers); }

QList<basUtil::PrinterId> installedPrinters() {
    if (givenPrinters()) return *givenPrinters();
    QList<basUtil::PrinterId> printers;
    const QList<QPrinterInfo> available = QPrinterInfo::availablePrinters();
    for (const QPrinterInfo& info : available) printers << idOf(info);
    return printers;
}

basUtil::PrinterId defaultPrinterId() { return idOf(QPrinterInfo::defaultPrinter()); }

} // namespace kvr
