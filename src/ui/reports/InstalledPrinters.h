#pragma once

#include "core/session/PrinterMemory.h"

#include <QList>
#include <functional>

// The printers of this machine as the report printer is remembered: device, driver and port.
// The print system names each printer (device) and may give its make and model (driver); it gives
// no port, so the port is always the empty text and a printer is told apart by name and model.
namespace kvr {

// Every installed printer, in the order the print system lists them.
QList<sessions::PrinterId> installedPrinters();
// What lists the installed printers for a window (installedPrinters, or a machine's known ones).
using PrinterList = std::function<QList<sessions::PrinterId>()>;

// The default printer; all three texts empty when no printer is installed.
sessions::PrinterId defaultPrinterId();

} // namespace kvr
