/*
 * Runs the report expression language on short texts, from parsing through evaluation to the
 * errors it reports. Expression::parse gives an object that asks an ExpressionContext for its
 * values, and the context here answers from plain maps, so the value cases need neither a database
 * nor a layout. Those cases go through eval with one fixed row. The error cases first check the
 * column inside a lone expression, then the line and column inside a whole template text. The last
 * test loads templates from the program's resources.
 */
#include "ReportTestData.h"

#include "platform/report/Expression.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/Template.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvr::report;

namespace {

// Fields of one row by "TABLE.FIELD" (upper case), formulas by name, totals over a few rows.
class TestContext : public ExpressionContext {
public:
    // field() upper-cases the reference before it looks here, so a key with a small letter would
    // never be found. An absent key reads as Null.
    QMap<QString, QVariant> fields;
    // Keys must be in lower case, because formula() lower-cases the name it is asked for.
    QMap<QString, QVariant> formulas;
    QList<QMap<QString, QVariant>> rows; // the rows totals cover

    QVariant field(const FieldRef& f) const override { return fields.value(f.toString().toUpper()); }
    QVariant formula(const QString& name) const override { return formulas.value(name.toLower()); }
    QVariant builtin(int kind) const override {
        switch (Placeholder::Kind(kind)) {
        case Placeholder::Kind::PageNumber: return 3;
        case Placeholder::Kind::Title: return QStringLiteral("Top Times");
        default: return QVariant();
        }
    }
    // Folds the covered rows into one value and skips rows whose argument is Null. When no row is
    // left, Count gives 0 while Sum, Min and Max stay Null. The swimmer's times 6000, 5900, Null
    // and 6100 give a count of 3, a sum of 18000 and a minimum of 5900.
    QVariant aggregate(Aggregate kind, const RowFunction& argument) const override {
        QVariant result = kind == Aggregate::Count ? QVariant(0.0) : QVariant();
        for (const auto& row : rows) {
            // Each row gets its own context with that row's fields alone, so the argument of a
            // total sees no formulas, no further rows and no fields of the outer context.
            TestContext c;
            c.fields = row;
            // count() has no argument and takes 1 for each row, so it also counts the row without
            // a time: 4 rows against 3 for count(A.TIME).
            const QVariant v = argument ? argument(c) : QVariant(1);
            if (v.isNull())
                continue;
            // Counts and sums are doubles, while Min and Max hand back the row's own value and
            // keep its type. One comparison serves both of them: Min replaces on a smaller value,
            // Max on a value that is not smaller.
            if (kind == Aggregate::Count)
                result = result.toDouble() + 1;
            else if (kind == Aggregate::Sum)
                result = result.toDouble() + v.toDouble();
            else if (!result.isValid() || (kind == Aggregate::Min) == (compareValues(v, result) < 0))
                result = v;
        }
        return result;
    }
};

// A.NULL holds an invalid QVariant and A.EMPTY a text without characters, so the cases can set the
// two against each other. A.DISTANCE is a number stored as text, for the rule that it compares as
// a number against numbers.
TestContext swimmer() {
    TestContext c;
    c.fields = {{"A.SEX", QStringLiteral("f")},          {"A.AGE", 9999},
                {"A.LOHI", QStringLiteral("1112")},      {"A.HEIGHT", 70},
                {"A.FLAG", 1},                           {"A.NOFLAG", 0},
                {"A.SORT", QStringLiteral("TDA")},       {"A.NAME", QStringLiteral("  Amy Adams ")},
                {"A.DISTANCE", QStringLiteral("100")},   {"A.TIME", 6234},
                {"A.DATE", QDate(2003, 4, 5)},           {"A.NULL", QVariant()},
                {"A.EMPTY", QString()}};
    c.formulas = {{"twice", 2}};
    c.rows = {{{"A.TIME", 6000}}, {{"A.TIME", 5900}}, {{"A.TIME", QVariant()}}, {{"A.TIME", 6100}}};
    return c;
}

QVariant eval(const QString& text, const TestContext& c = swimmer()) { return Expression::parse(text)->evaluate(c); }

} // namespace

// The precedence cases are picked so that a wrong binding changes the result. 10 - 4 - 3 would
// give 9 if grouped from the right, 7 mod 3 + 1 would give 3 if + bound tighter than mod, and the
// 'or' case would be false if 'or' bound tighter than 'and'. The else branch takes the whole of
// 'b' & 'c', otherwise that case would give "ac".
TEST(ReportExpression, PrecedenceTypesAndNullSafety) {
    // Worked example for the height case: 70 / 12 is 5.83, which int cuts to 5, and 70 mod 12 is
    // 10, hence 5' 10". The time 6234 is in hundredths of a second, 62.34 seconds, hence 1:02.34.
    struct Case {
        const char* text;
        QVariant expected; // compared by type and value; an invalid QVariant stands for Null
    } cases[] = {
        // Precedence and associativity.
        {"1 + 2 * 3", 7.0},
        {"(1 + 2) * 3", 9.0},
        {"10 - 4 - 3", 3.0},
        {"-2 * -3", 6.0},
        {"7 mod 3 + 1", 2.0},
        {"2 * 3 = 6 and not 1 > 2", true},
        {"1 = 1 or 1 / 0 = 1 and false", true},
        {"'No. ' & 1 + 2", QStringLiteral("No. 3")},
        {"if 1 < 2 then 'a' else 'b' & 'c'", QStringLiteral("a")},
        // Words chosen by value.
        {"if A.SEX = 'F' then 'Women' else 'Men'", QStringLiteral("Women")},
        {"if A.AGE = 99 or A.AGE = 9999 then 'Open' else A.AGE", QStringLiteral("Open")},
        {"val(left(A.LOHI, 2)) & '-' & val(right(A.LOHI, 2))", QStringLiteral("11-12")},
        {"int(A.HEIGHT / 12) & \"' \" & A.HEIGHT mod 12 & '\"'", QStringLiteral("5' 10\"")},
        {"if A.FLAG then 'Yes' else 'No'", QStringLiteral("Yes")},
        {"if A.NOFLAG then 'Yes' else 'No'", QStringLiteral("No")},
        {"mid(A.SORT, 2, 1)", QStringLiteral("D")},
        {"mid(A.SORT, 2)", QStringLiteral("DA")},
        {"upper(trim(A.NAME))", QStringLiteral("AMY ADAMS")},
        {"length(trim(A.NAME))", 9.0},
        {"lower('AbC')", QStringLiteral("abc")},
        {"round(2.375, 2)", 2.38},
        {"'It''s'", QStringLiteral("It's")},
        // Types: numbers in text compare as numbers against numbers, texts ignore case.
        {"A.DISTANCE > 50", true},
        {"A.DISTANCE + 1", 101.0},
        {"'9' < '10'", false},
        {"'abc' = 'ABC'", true},
        {"A.DATE > '2003-01-01'", true},
        {"A.DATE + 1", QDate(2003, 4, 6)},
        {"format(A.TIME, 'time')", QStringLiteral("1:02.34")},
        {"format(A.DATE, 'date:MMM d|upper')", QStringLiteral("APR 5")},
        {"@twice * PageNumber", 6.0},
        {"Title", QStringLiteral("Top Times")},
        // Null: arithmetic gives Null, text treats it as empty, comparisons do not fail.
        {"A.NULL + 1", QVariant()},
        {"1 / 0", QVariant()},
        {"5 mod 0", QVariant()},
        {"'x' + 1", QVariant()},
        {"A.NULL & 'x'", QStringLiteral("x")},
        {"A.NULL = A.EMPTY", true},
        {"A.NULL = 0", false},
        {"A.NULL <> 0", true},
        {"A.NULL < 1", false},
        {"A.NULL >= 1", false},
        {"length(A.NULL)", 0.0},
        {"left(A.NULL, 2)", QString()},
        {"left('abc', A.NULL)", QVariant()},
        {"empty(A.NULL) and empty(' ') and not empty(0)", true},
        {"not A.NULL", true},
        {"if A.NULL then 1", QVariant()},
        {"null", QVariant()},
        // Totals over the covered rows; Null values are not counted.
        {"count()", 4.0},
        {"count(A.TIME)", 3.0},
        {"sum(A.TIME)", 18000.0},
        {"min(A.TIME)", 5900},
        {"max(A.TIME) - min(A.TIME)", 200.0},
    };
    for (const Case& c : cases) {
        const QVariant v = eval(QString::fromUtf8(c.text));
        // An expected QString() is valid and goes on to the comparison below, so left(A.NULL, 2)
        // has to give a text, while left('abc', A.NULL) has to give Null.
        if (!c.expected.isValid()) {
            EXPECT_TRUE(v.isNull()) << c.text << " gave " << valueText(v).toStdString();
            continue;
        }
        // QVariant compares an int and a double by value, so 5900 would equal 5900.0. The type is
        // checked on its own to show that min keeps the stored int while arithmetic gives a
        // double.
        EXPECT_EQ(v.typeId(), c.expected.typeId()) << c.text << " gave " << v.typeName();
        EXPECT_EQ(v, c.expected) << c.text << " gave " << valueText(v).toStdString();
    }
}

// Columns count from 1. An error at the end points one past the last character, so "1 +" with its
// three characters gives 4. A wrong number of values points at the function's name, a missing
// closing quote at the opening one, and a nested total at the inner name: column 9 in "sum(1 +
// sum(A.X))".
TEST(ReportExpression, ErrorsGiveTheColumnAndWhatWasExpected) {
    struct Case {
        const char* text;
        int column;
        const char* message;
    } cases[] = {
        {"", 1, "the expression is empty"},
        {"1 +", 4, "expected a value, found the end"},
        {"if 1 then", 10, "expected a value, found the end"},
        {"if A.X 2", 8, "expected 'then' after the condition, found '2'"},
        {"(1 + 2", 7, "expected ')', found the end"},
        {"1 2", 3, "unexpected '2' after the end of the expression"},
        {"left('a')", 1, "'left' takes 2 values"},
        {"mid('a')", 1, "'mid' takes 2 or 3 values"},
        {"trim()", 1, "'trim' takes 1 value"},
        {"foo(1)", 1, "unknown function 'foo'"},
        {"2 * SEX", 5, "unknown name 'SEX'"},
        {"'abc", 1, "a text without its closing quote"},
        {"1 < 2 < 3", 7, "comparisons do not chain"},
        {"sum(1 + sum(A.X))", 9, "'sum' cannot be used inside another total"},
        {"sum(A.X, 1)", 1, "'sum' takes one value"},
        {"1 # 2", 3, "unexpected '#'"},
        {"format(1, 'money')", 11, "unknown format 'money'"},
        {"format(1, A.F)", 11, "format takes its format as a quoted text"},
        {"@", 1, "a formula name is missing"},
        {"1 + then", 5, "expected a value, found 'then'"},
    };
    for (const Case& c : cases) {
        try {
            Expression::parse(QString::fromUtf8(c.text));
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const ExpressionError& e) {
            EXPECT_EQ(e.column(), c.column) << c.text << ": " << e.message().toStdString();
            // The table may hold just the telling part of a message, so this looks for it anywhere
            // in the text; the column has to match exactly.
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.text << ": " << e.message().toStdString();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("column %1: ").arg(c.column)));
        }
    }
}

// References come in the order of the text and from both branches of the 'if' as well as from
// inside a total, whichever branch a row would take.
TEST(ReportExpression, ReferencesListFieldsFormulasAndBuiltIns) {
    const auto e = Expression::parse(QStringLiteral("if @sex = 'F' then A.X & PageCount else sum(B.Y)"));
    QStringList refs;
    using Kind = Placeholder::Kind;
    // A kind the test does not expect turns into "?" and so shows up in the comparison instead of
    // being dropped.
    for (const Placeholder& p : e->references())
        refs.append(p.kind == Kind::Formula     ? QLatin1Char('@') + p.formula
                    : p.kind == Kind::PageCount ? QStringLiteral("PageCount")
                    : p.kind == Kind::Field     ? p.field.toString()
                                                : QStringLiteral("?"));
    EXPECT_EQ(refs, QStringList({"@sex", "A.X", "PageCount", "B.Y"}));
}

TEST(ReportExpression, TemplateErrorsGiveTheFileLineAndColumn) {
    const QString head = QStringLiteral("[report]\n[table A]\nlocation = PROG/r.mdb\n");
    struct Case {
        QString text;
        int line;
        // Counted in the template's line, not in the expression. In "x := if A.B then" the
        // expression starts at column 6 and ends after 11 characters, which puts the error at 17.
        // A 0 means the error names a line without a column, as for an unknown table or a formula
        // that uses itself.
        int column;
        const char* message;
    } cases[] = {
        {head + QStringLiteral("[formulas]\nx := if A.B then\n"), 5, 17, "expected a value, found the end"},
        {head + QStringLiteral("[formulas]\n  x :=  left(A.B)\n"), 5, 9, "'left' takes 2 values"},
        {head + QStringLiteral("[formulas]\nx := C.B\n"), 5, 0, "'C' is not a table of this template"},
        {head + QStringLiteral("[formulas]\nx := @y\n"), 5, 0, "formula 'y' is not defined"},
        {head + QStringLiteral("[formulas]\nx := @y & 1\ny = \"{= @x}\"\n"), 5, 0, "formula 'x' uses itself"},
        {head + QStringLiteral("[detail]\ntext w=100 value=\"Age {= A.AGE +}\"\n"), 5, 33, "expected a value"},
        {head + QStringLiteral("[detail]\ntext w=100 value=\"a\" show-if=\"A.X = \"\n"), 5, 37, "expected a value"},
        {head + QStringLiteral("[detail]\nshow-if = A.X <\n"), 5, 16, "expected a value"},
        {head + QStringLiteral("[detail]\nlist = A\n"), 4, 0, "list = names a table with rows = all"},
        {head + QStringLiteral("[table B]\njoin = B.K = A.K\nrows = all\n[table C]\njoin = C.K = B.K\n"), 7, 0,
         "a join cannot name B, whose rows are listed"},
        {head + QStringLiteral("[table B]\njoin = one-row\nrows = all\n"), 6, 0, "rows = all goes with a join"},
        {head + QStringLiteral("[table B]\nrows = all\njoin = one-row\n"), 6, 0, "rows = all goes with a join"},
        {head + QStringLiteral("[report-header]\nheight = 1\npicture w=100 value=\"x.png\"\n"), 6, 0, "picture needs h="},
        {head + QStringLiteral("[report-header]\ncollapse-lines = maybe\n"), 5, 0, "'maybe' is not yes or no"},
        {head + QStringLiteral("[detail]\nshow-if = PageNumber > 1\n"), 4, 0, "only a page band's show-if may use PageNumber"},
        {head + QStringLiteral("[sort]\n+A.X\n[detail]\nheight := 3\n"), 7, 0, "':=' gives a formula its expression"},
    };
    for (const Case& c : cases) {
        try {
            Template::parse(c.text);
            ADD_FAILURE() << "parsed: " << c.text.toStdString();
        } catch (const TemplateError& e) {
            // "line 5, column 17: " where the column is known, else "line 5: "; then the message.
            const QString where = c.column > 0 ? QStringLiteral("line %1, column %2: ").arg(c.line).arg(c.column)
                                               : QStringLiteral("line %1: ").arg(c.line);
            EXPECT_TRUE(e.description().startsWith(where))
                << c.text.toStdString() << " -> " << e.description().toStdString();
            EXPECT_TRUE(e.description().mid(where.size()).contains(QString::fromUtf8(c.message)))
                << e.description().toStdString();
        }
    }

    // Loaded from a file, the error names the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KVRBad.rpt"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write((head + QStringLiteral("[formulas]\nx := if A.B then\n")).toUtf8());
    // Closing writes out what is still buffered, so that load finds the whole template on disk.
    f.close();
    try {
        Template::load(path);
        ADD_FAILURE();
    } catch (const TemplateError& e) {
        // The same fault as in the first case above, now with the bare file name in front and
        // without the temporary directory.
        EXPECT_EQ(e.description(),
                  QStringLiteral("KVRBad.rpt: line 5, column 17: expected a value, found the end"));
    }
}

// Covers reading alone: the templates are not bound to tables or laid out here.
TEST(ReportExpression, EveryShippedTemplateStillReads) {
    for (const char* name : {"KVRSampleList.rpt", "KVRAthRecruiting.rpt", "KVRStandards.RPT", "KVRStandardsUSS.RPT"}) {
        const QString path = QStringLiteral(":/program/Reports/") + QString::fromUtf8(name);
        EXPECT_NO_THROW(Template::load(path)) << name;
    }
}
