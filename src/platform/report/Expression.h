#pragma once

#include "platform/base/Error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace kvr::report {

struct Placeholder;
struct FieldRef;

// A problem in an expression at a column (1 = its first character).
class ExpressionError : public kvr::Error {
public:
    ExpressionError(int column, const QString& message);
    int column() const { return m_column; }
    const QString& message() const { return m_message; }

private:
    int m_column;
    QString m_message;
};

// The values an expression reads while it is evaluated for one row.
class ExpressionContext {
public:
    enum class Aggregate { Count, Sum, Min, Max };
    // Called with the context of each row an aggregate covers.
    using RowFunction = std::function<QVariant(const ExpressionContext&)>;

    virtual ~ExpressionContext() = default;
    virtual QVariant field(const FieldRef& field) const = 0;
    virtual QVariant formula(const QString& name) const = 0;
    // PageNumber, PageCount, PrintDate, PrintTime or Title.
    virtual QVariant builtin(int placeholderKind) const = 0;
    // count(), count(x), sum(x), min(x), max(x) over the rows of the band's group; argument is
    // empty for count().
    virtual QVariant aggregate(Aggregate kind, const RowFunction& argument) const = 0;
};

// An expression of a template (docs/report-templates.md, "Expressions"), parsed once into a tree
// and evaluated per row. Values are QVariants: numbers (double), texts, dates, Booleans and Null.
class Expression {
public:
    struct Node;

    // Throws ExpressionError.
    static std::shared_ptr<const Expression> parse(const QString& text);

    QVariant evaluate(const ExpressionContext& context) const;
    // True when the value counts as true: a true Boolean, a number other than 0, a non-empty text.
    static bool truth(const QVariant& value);

    // The fields and formulas it reads, and the built-ins it uses.
    const QList<Placeholder>& references() const;

    ~Expression();
    Expression(const Expression&) = delete;
    Expression& operator=(const Expression&) = delete;

private:
    Expression() = default;
    std::unique_ptr<Node> m_root;
    std::unique_ptr<QList<Placeholder>> m_refs;
};

using ExpressionPtr = std::shared_ptr<const Expression>;

} // namespace kvr::report
