/*
 * Keeps the report printer's device, driver and port in step between the session and a three-line
 * text file. Reading without a file takes the caller's printer and writes it at once, so the next
 * read finds a file. Both directions run inside a guarded call, and file failures are thrown there
 * as an Error.
 */
#include "core/session/PrinterMemory.h"

#include "core/app/AppPaths.h"
#include "core/app/Session.h"
#include "core/app/VbRuntime.h"
#include "core/app/basErrors.h"

#include <QFile>
#include <QSaveFile>

namespace kvr::sessions {

namespace {

[[noreturn]] void fileError(const QFileDevice& file) {
    const int number = file.error() == QFileDevice::OpenError ? err::PermissionDenied : err::PathFileAccess;
    throw Error(number, file.errorString());
}

} // namespace

QString PrinterMemoryFile() { return AppPaths::programFile(QStringLiteral("KVR-Eprint.mem")); }

void GetPrinterInfo(Session& s, const PrinterId& defaultPrinter) {
    basErrors::guarded(
        QStringLiteral("basUtil.GetPrinterInfo"),
        [&] {
            QFile file(PrinterMemoryFile());
            if (!file.exists()) {
                s.gRptPrinter = defaultPrinter.device;
                s.gRptDriver = defaultPrinter.driver;
                s.gRptPort = defaultPrinter.port;
                // The session already holds the three values, so they stand even when this write
                // fails.
                SavePrinterInfo(s);
                return;
            }
            if (!file.open(QIODevice::ReadOnly)) fileError(file);
            // Lines end with CR LF, CR or LF.
            QString text = QString::fromLocal8Bit(file.readAll());
            // The pairs go first: with lone CRs replaced first, each CR LF would become two line
            // ends and put an empty line between the values.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            QStringList lines = text.split(u'\n');
            // A final line end does not start another line.
            if (!lines.isEmpty() && lines.constLast().isEmpty()) lines.removeLast();
            QString* targets[] = {&s.gRptPrinter, &s.gRptDriver, &s.gRptPort};
            for (int i = 0; i < 3 && i < lines.size(); ++i) *targets[i] = vb::Trim(lines.at(i));
        },
        [] {});
}

void SavePrinterInfo(const Session& s) {
    basErrors::guarded(
        QStringLiteral("basUtil.SavePrinterInfo"),
        [&] {
            // QSaveFile writes to a temporary file and replaces the old one only at commit, so a
            // failed write leaves the remembered printer intact.
            QSaveFile file(PrinterMemoryFile());
            if (!file.open(QIODevice::WriteOnly)) fileError(file);
            const QString text = s.gRptPrinter + QStringLiteral("\r\n") + s.gRptDriver + QStringLiteral("\r\n") +
                                 s.gRptPort + QStringLiteral("\r\n");
            const QByteArray bytes = text.toLocal8Bit();
            if (file.write(bytes) != bytes.size() || !file.commit()) fileError(file);
        },
        [] {});
}

} // namespace kvr::sessions
