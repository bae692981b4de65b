#pragma once

#include <QString>
#include <QVariant>
#include <Qt>
#include <functional>

namespace kvr {

// One column of a list grid, as a window's column table gives it: the heading, the array column it
// shows, its width in twips, the alignment of its cells and heading, how a cell is written, and
// whether the user may edit it.
struct GridColumn {
    using Format = std::function<QString(const QVariant&)>;

    GridColumn() = default;
    GridColumn(QString caption, int source, int widthTwips,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, Format format = {})
        : caption(std::move(caption)), source(source), widthTwips(widthTwips), alignment(alignment),
          format(std::move(format)) {}

    QString caption;
    int source = 0; // column index in the array (dimension 2)
    int widthTwips = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    Format format;                       // none given: the value as it is
    Qt::Alignment headingAlignment = {}; // none given: as the cells
    bool editable = false;
};

} // namespace kvr
