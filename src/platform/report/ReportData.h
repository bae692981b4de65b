#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/Template.h"

#include <QDate>
#include <QPair>
#include <QTime>
#include <QMap>
#include <QVector>
#include <vector>

namespace kvr::report {

// What the layout knows of the page a text is printed on.
struct PageInfo {
    int number = 0;
    int count = 0;
    QDate printDate;
    QTime printTime;
};

// Where a text or an expression is evaluated: the printed row (-1: no row), the row of a listed
// one-to-many table (a [detail] band with list =), the group level whose rows totals cover (0: all
// rows) and the page.
struct Scope {
    int row = -1;
    int listTable = -1;
    int listRow = -1;
    int level = 0;
    PageInfo page;
};

// The rows of a report: the main table's rows with the rows of the joined tables, sorted by the
// group keys and the sort fields, with the values of the template's texts and expressions.
class ReportData {
public:
    // Reads every table of the template through the resolver. formulaValues (by name, any case)
    // replace the template's formulas of those names. Throws kvr::Error when a table or column
    // cannot be read; a missing column is named with the template line that uses it.
    ReportData(Template tpl, const TableResolver& resolver, const QMap<QString, QString>& formulaValues = {});

    const Template& tpl() const { return m_tpl; }
    int rowCount() const { return m_rowCount; }

    // row is a position in printing order; -1 stands for "no row", where only one-row tables
    // have values.
    QVariant value(int row, const FieldRef& field) const;
    QVariant value(const Scope& scope, const FieldRef& field) const;
    QVariant keyValue(int row, const KeyRef& key) const;
    QVariant formulaValue(const QString& name, const Scope& scope) const;
    QString text(const TextTemplate& text, int row, const PageInfo& page = {}) const;
    QString text(const TextTemplate& text, const Scope& scope) const;
    QVariant evaluate(const Expression& expression, const Scope& scope) const;
    // True without an expression, else when the expression's value is true.
    bool shows(const ExpressionPtr& condition, const Scope& scope) const;
    // True when the text has fields, formulas or expressions and all of them print as blanks.
    bool isBlank(const TextTemplate& text, const Scope& scope) const;
    // True when rows a and b belong to the same group at this level (1 = outermost) and above.
    bool sameGroup(int level, int a, int b) const;
    // The first and last row of the group at this level that holds the row; level 0: all rows.
    QPair<int, int> groupRows(int level, int row) const;
    // The rows of a one-to-many table that go with a printed row, in the table's order.
    QVector<int> listRows(int row, int table) const;

private:
    // The rows of a table held by column: whole numbers, dates and texts (each distinct text
    // once) take a word a value; other values are kept as they are.
    class ColumnStore {
    public:
        void append(const QVariantList& row);
        qsizetype size() const { return m_rows; }
        bool isEmpty() const { return m_rows == 0; }
        QVariant value(qsizetype row, int column) const; // invalid outside the table
        void squeeze();                                   // done appending

    private:
        struct Column {
            enum class Kind { Unset, Int, Date, Text, Any } kind = Kind::Unset;
            std::vector<qint64> words;   // Int: the value; Date: the Julian day; Text: the text's number, -1 null
            std::vector<bool> valid;     // false: an invalid (null) value
            std::vector<QVariant> any;   // Any
            QStringList texts;
            QHash<QString, qint64> textNumbers; // while appending
        };
        void toAny(Column& c);
        QVector<Column> m_columns;
        qsizetype m_rows = 0;
    };
    struct Loaded {
        QHash<QString, int> columns; // by lower-case name
        QStringList names;           // as read, in column order
        ColumnStore rows;
        // The column's index, -1 when not read; looked up without building a lower-case copy.
        int column(const QString& name) const;
    };
    QVariant placeholderValue(const Placeholder& p, const Scope& scope) const;
    QString placeholderText(const Placeholder& p, const Scope& scope) const;
    friend class ScopeContext;

    Template m_tpl;
    QMap<QString, QString> m_formulaValues; // by lower-case name
    QList<Loaded> m_tables;                 // as the template lists them
    // Per printed row: the row of each table, -1 when none (m_tableCount a row, in one list).
    QVector<int> m_rows;
    int m_tableCount = 0;
    int m_rowCount = 0;
    int tableRow(int row, int table) const { return m_rows.at(qsizetype(row) * m_tableCount + table); }
    QVector<int> m_noRow;                   // the rows used where there is no row
    QVariantList m_groupKeys; // per printed row: the key of each group level (all levels of a row together)
    const QVariant& groupKey(int row, int level) const {
        return m_groupKeys.at(qsizetype(row) * m_tpl.groups.size() + level);
    }
    QList<QVector<int>> m_groupFirst;       // per group level - 1, per row: the group's first row
    QList<QVector<int>> m_groupLast;        // ... and its last
    QList<QHash<QString, QVector<int>>> m_many; // per one-to-many table: its rows by join key
};

} // namespace kvr::report
