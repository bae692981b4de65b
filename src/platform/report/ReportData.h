#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/Template.h"

#include <QDate>
#include <QMap>
#include <QVector>

namespace kvr::report {

// What the layout knows of the page a text is printed on.
struct PageInfo {
    int number = 0;
    int count = 0;
    QDate printDate;
};

// The rows of a report: the main table's rows with the rows of the joined tables, sorted by the
// group keys and the sort fields, with the values of the template's texts.
class ReportData {
public:
    // Reads every table of the template through the resolver. formulaValues (by name, any case)
    // replace the template's formulas of those names. Throws kvr::Error when a table or column
    // cannot be read.
    ReportData(Template tpl, const TableResolver& resolver, const QMap<QString, QString>& formulaValues = {});

    const Template& tpl() const { return m_tpl; }
    int rowCount() const { return int(m_rows.size()); }

    // row is a position in printing order; -1 stands for "no row", where only one-row tables
    // have values.
    QVariant value(int row, const FieldRef& field) const;
    QVariant keyValue(int row, const KeyRef& key) const;
    QString formulaText(const QString& name, int row, const PageInfo& page = {}) const;
    QString text(const TextTemplate& text, int row, const PageInfo& page = {}) const;
    // True when the text has fields or formulas and all of them print as blanks.
    bool isBlank(const TextTemplate& text, int row) const;
    // True when rows a and b belong to the same group at this level (1 = outermost) and above.
    bool sameGroup(int level, int a, int b) const;

private:
    struct Loaded {
        QHash<QString, int> columns; // by lower-case name
        QList<QVariantList> rows;
    };
    QVariant placeholderValue(const Placeholder& p, int row, const PageInfo& page) const;
    QString placeholderText(const Placeholder& p, int row, const PageInfo& page) const;

    Template m_tpl;
    QMap<QString, QString> m_formulaValues; // by lower-case name
    QList<Loaded> m_tables;                 // as the template lists them
    QList<QVector<int>> m_rows;             // per printed row: the row of each table, -1 when none
    QVector<int> m_noRow;                   // the rows used where there is no row
    QList<QVariantList> m_groupKeys;        // per printed row: the key of each group level
};

} // namespace kvr::report
