#pragma once

#include "core/session/PrinterMemory.h"

#include <QList>
#include <optional>

// The printers of this machine as the report printer is remembered: device, driver and port.
// The print system names each printer (device) and may give its make and model (driver); it gives
// no port, so the port is always the empty text and a printer is told apart by name and model.
namespace kvr {

// Every installed printer, in the order the print system lists them.
QList<sessions::PrinterId> installedPrinters();
// From now on installedPrinters() lists these instead of asking the print system (none: it asks
// again); for a machine whose printers are known in advance.
void setInstalledPrinters(std::optional<QList<sessions::PrinterId>> printers);

// The default printer; all three texts empty when no printer is installed.
sessions::PrinterId defaultPrinterId();

} // namespace kvr
