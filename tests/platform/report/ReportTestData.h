/*
 * Builds small in-memory tables for report tests and hands them to the code that binds a template
 * to its data. A test calls swims() for the tables, adds rows with addSwim(), and passes the
 * source through resolver(). The swim table starts empty, while the header record already has its
 * single row.
 */
#pragma once

#include "support/QtPrint.h"
#include "support/MemoryDataSource.h"
#include "platform/report/ReportData.h"
#include "platform/report/Template.h"

#include <QDate>
#include <memory>
#include <ostream>

// Readable QStrings in test failure messages.

namespace reporttest {

// A listing table of swims and the header record, as report builders leave them.
inline std::shared_ptr<kvrtest::MemoryDataSource> swims() {
    auto data = std::make_shared<kvrtest::MemoryDataSource>();
    // addSwim() fills these columns by position, so a change to their order must be made there
    // too.
    data->addTable(QStringLiteral("RMEETI"),
                   {QStringLiteral("LAST"), QStringLiteral("FIRST"), QStringLiteral("STROKE"), QStringLiteral("DISTANCE"),
                    QStringLiteral("CONVT"), QStringLiteral("MEETSTART"), QStringLiteral("MEET"), QStringLiteral("SPLIT"),
                    QStringLiteral("INTSTROKE"), QStringLiteral("INTDIST")});
    data->addTable(QStringLiteral("RPTWINRV"),
                   {QStringLiteral("license"), QStringLiteral("header1"), QStringLiteral("Title"), QStringLiteral("MeetLine")},
                   {{QStringLiteral("Licensed to Pat"), QString(), QStringLiteral("Swims by Swimmer"), QString()}});
    return data;
}

inline void addSwim(kvrtest::MemoryDataSource& data, const QString& last, const QString& first, int stroke,
                    int distance, int hundredths, const QDate& date = QDate(2003, 4, 5), int split = 0) {
    // The stroke number is the index: 1 gives Free, and 0 or a number outside the list gives an
    // empty text.
    static const QStringList strokes{QString(), QStringLiteral("Free"), QStringLiteral("Back"),
                                     QStringLiteral("Breast"), QStringLiteral("Fly"), QStringLiteral("IM")};
    // Stroke and distance go in twice, as text to print and as numbers to sort by: "Free" and
    // "100", then 1 and 100.
    data.addRow(QStringLiteral("RMEETI"), {last, first, strokes.value(stroke), QString::number(distance), hundredths, date,
                                           QStringLiteral("Spring Open"), split, stroke, distance});
}

inline kvr::report::TableResolver resolver(std::shared_ptr<kvr::report::DataSource> source) {
    // Each table gets the same source, whatever its location says. The captured pointer keeps the
    // source alive as long as the resolver.
    return [source](const kvr::report::TableSpec&) { return source; };
}

} // namespace reporttest
