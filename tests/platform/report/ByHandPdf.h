#pragma once

#include "platform_gui/report/Layout.h"

#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace reporttest {

// A one-page Letter PDF at 600 dpi without margins, painted by `draw`: the page as drawn by hand,
// to compare the report painter's PDF with.
template <class Draw> void writeByHandPdf(const QString& file, Draw&& draw) {
    QPdfWriter writer(file);
    writer.setResolution(600);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    draw(painter);
}

// A laid-out report of one empty Letter page, for the items a test places on it.
inline kvr::report::Document letterDocument() {
    kvr::report::Document doc;
    doc.page.paperWidth = 12240;
    doc.page.paperHeight = 15840;
    doc.pages.append(kvr::report::DisplayPage());
    return doc;
}

} // namespace reporttest
