#pragma once

#include <QString>

namespace kvr {
struct Session;
}

// The printer the reports go to, remembered per machine in "KVR-Eprint.mem" in the program folder:
// three lines (device name, driver name, port).
namespace kvr::sessions {

struct PrinterId {
    QString device;
    QString driver;
    QString port;
};

// Sets gRptPrinter, gRptDriver and gRptPort from the file (trimmed lines; a shorter file leaves the
// rest as they were). Without the file, the default printer given by the caller is taken and saved.
void GetPrinterInfo(Session& s, const PrinterId& defaultPrinter);

// Writes gRptPrinter, gRptDriver and gRptPort to the file, one per line.
void SavePrinterInfo(const Session& s);

// The path of the printer memory file.
QString PrinterMemoryFile();

} // namespace kvr::sessions
