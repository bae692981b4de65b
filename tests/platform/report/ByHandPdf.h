#pragma once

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

} // namespace reporttest
