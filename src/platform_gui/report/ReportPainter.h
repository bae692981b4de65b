#pragma once

#include "platform_gui/report/Layout.h"

class QPainter;
class QPagedPaintDevice;

namespace kvr::report {

// Paints a page of a laid-out report. Twips are scaled to the painter's device by its resolution,
// so the same page paints on a screen image, a printer or a PDF file.
void paintPage(QPainter& painter, const Document& doc, int pageIndex);

// Writes the report as a PDF file (whole or not at all). False with a reason when it cannot.
bool writePdf(const Document& doc, const QString& path, QString* error = nullptr);

// Prints the report on the named printer, or on the system's default printer when the name is
// empty or no printer of that name is installed. The default printer is not changed.
// False with a reason when there is no printer or printing fails.
bool printDocument(const Document& doc, const QString& printerName, QString* error = nullptr);

} // namespace kvr::report
