#pragma once

#include "platform_gui/report/Layout.h"

#include <QString>
#include <QStringList>

namespace kvrtest {

// The items a laid-out page paints, one line each, read through the page's display list:
// text x,y wxh align [font] "text" / line x1,y1-x2,y2 wN / box x,y wxh wN fill #rrggbb /
// picture x,y wxh "file". Quotes, backslashes and line breaks in texts are escaped.
inline QString pageItems(const kvr::report::Document& doc, int index) {
    using kvr::report::DisplayItem;
    const auto quote = [](QString s) {
        s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        s.replace(QLatin1Char('"'), QLatin1String("\\\""));
        s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
        return QLatin1Char('"') + s + QLatin1Char('"');
    };
    const auto alignName = [](Qt::Alignment a) {
        if (a & Qt::AlignHCenter) return QStringLiteral("center");
        if (a & Qt::AlignRight) return QStringLiteral("right");
        return QStringLiteral("left");
    };
    const auto box = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QString out = QStringLiteral("page %1 of %2\n").arg(index + 1).arg(doc.pageCount());
    for (const DisplayItem& d : doc.pageItems(index)) {
        switch (d.kind) {
        case DisplayItem::Kind::Text:
            out += QStringLiteral("  text %1 %2 [%3] %4\n")
                       .arg(box(d.rect), alignName(d.align) + (d.wrap ? QStringLiteral(" wrap") : QString()),
                            d.font.toString(), quote(d.text));
            break;
        case DisplayItem::Kind::Line:
            out += QStringLiteral("  line %1,%2-%3,%4 w%5\n")
                       .arg(d.line.x1())
                       .arg(d.line.y1())
                       .arg(d.line.x2())
                       .arg(d.line.y2())
                       .arg(d.penWidth);
            break;
        case DisplayItem::Kind::Picture:
            out += QStringLiteral("  picture %1 %2\n").arg(box(d.rect), quote(d.text));
            break;
        case DisplayItem::Kind::Box:
            out += QStringLiteral("  box %1 w%2%3\n")
                       .arg(box(d.rect))
                       .arg(d.penWidth)
                       .arg(d.fill.isEmpty() ? QString() : QStringLiteral(" fill ") + d.fill);
            break;
        }
    }
    return out;
}

// The texts a laid-out page paints, in painting order.
inline QStringList pageTexts(const kvr::report::Document& doc, int index) {
    QStringList texts;
    for (const kvr::report::DisplayItem& d : doc.pageItems(index))
        if (d.kind == kvr::report::DisplayItem::Kind::Text) texts.append(d.text);
    return texts;
}

// Every page's items, page after page.
inline QString documentItems(const kvr::report::Document& doc) {
    QString out;
    for (int i = 0; i < doc.pageCount(); ++i) out += pageItems(doc, i);
    return out;
}

} // namespace kvrtest
