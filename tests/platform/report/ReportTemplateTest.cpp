/*
 * Tests report templates without laying out a page: how their text is read, which errors bad text
 * gives, how run settings change a parsed template, and how single values are printed and
 * compared. Most tests parse small texts built on one shared opening, so the expected line numbers
 * can be counted by hand. The formatting test also gets its formats through the template parser,
 * then hands each value straight to the formatter. Numeric dates depend on a date order set
 * outside the formatter, so the test that prints them sets it first and resets it at the end.
 */
#include "platform/report/FieldFormat.h"
#include "platform/report/RunSettings.h"
#include "platform/report/Template.h"
#include "platform/text/DateOrder.h"
#include "support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kvr::report;

namespace {

const QString kHead = QStringLiteral("[report]\n[table A]\nlocation = PROG/r.mdb\n");

} // namespace

TEST(ReportTemplate, ShippedSampleReadsItsTablesGroupsAndBands) {
    const Template t = Template::load(QStringLiteral(":/program/Reports/KVRSampleList.rpt"));
    EXPECT_EQ(t.name, QStringLiteral("Swims by Swimmer"));
    ASSERT_EQ(t.tables.size(), 2);
    // mainTable() gives an index into tables, so 0 means the first table listed.
    EXPECT_EQ(t.mainTable(), 0);
    EXPECT_EQ(t.tables.at(1).join, TableSpec::Join::OneRow);
    EXPECT_TRUE(t.tables.at(0).readsReportsDatabase());
    ASSERT_EQ(t.groups.size(), 1);
    // The key is a formula, not a plain field, so a group can be formed on a computed text.
    EXPECT_EQ(t.groups.at(0).key->kind, Placeholder::Kind::Formula);
    EXPECT_EQ(t.sort.size(), 3);
    EXPECT_EQ(t.bandsOf(Band::Kind::Detail).size(), 1);
    // Page sizes are in twips, 1440 to the inch: 12240 / 1440 = 8.5 inches, the width of an
    // upright Letter page.
    EXPECT_EQ(t.page.pageWidth(), 12240);
    EXPECT_TRUE(t.usesPlaceholder(Placeholder::Kind::PageCount));
    // Items without a font take the report font; named fonts resolve from [fonts].
    const Band* header = t.bandsOf(Band::Kind::PageHeader).first();
    EXPECT_EQ(header->items.at(0).font.toString(), QStringLiteral("Arial 9"));
    EXPECT_EQ(header->items.at(2).font.toString(), QStringLiteral("Arial 14 bold"));
}

TEST(ReportTemplate, ParseErrorsGiveTheLineAndTheProblem) {
    struct Case {
        QString text;
        int line;
        // Only a part of the message, looked for anywhere after the line prefix, so the wording
        // around it may change freely.
        QString message;
    } cases[] = {
        {QStringLiteral("[table A]\n"), 1, QStringLiteral("begins with [report]")},
        {QStringLiteral("# comment\nname = x\n"), 2, QStringLiteral("begins with [report]")},
        {QStringLiteral("[report]\nheigth = 3\n"), 2, QStringLiteral("unknown key 'heigth' in [report]")},
        {QStringLiteral("[report]\norientation = sideways\n"), 2, QStringLiteral("portrait or landscape")},
        {kHead + QStringLiteral("[detail]\nheight = 1\ntext x=0 w=100 value=\"{B.X}\"\n"), 6,
         QStringLiteral("'B' is not a table of this template")},
        {kHead + QStringLiteral("[detail]\ntext w=100 value=\"{A.X|money}\"\n"), 5, QStringLiteral("unknown format 'money'")},
        {kHead + QStringLiteral("[detail]\ntext w=100 value=\"{A.X\"\n"), 5, QStringLiteral("a '{' without '}'")},
        {kHead + QStringLiteral("[detail]\ntext w=100 value=\"{A.X\n"), 5, QStringLiteral("closing '\"'")},
        {kHead + QStringLiteral("[detail]\ntext x=0 value=\"a\"\n"), 5, QStringLiteral("text needs w=")},
        {kHead + QStringLiteral("[detail]\ntext w=12px value=\"a\"\n"), 5, QStringLiteral("'12px' is not a length")},
        {kHead + QStringLiteral("[detail]\ntext w=100 value=\"a\" colour=red\n"), 5, QStringLiteral("unknown attribute 'colour'")},
        {kHead + QStringLiteral("[detail]\ncircle x=1\n"), 5, QStringLiteral("unknown item 'circle'")},
        {kHead + QStringLiteral("[formulas]\na = \"{@b}\"\nb = \"x{@a}\"\n"), 5, QStringLiteral("formula 'a' uses itself")},
        {kHead + QStringLiteral("[group 1]\nfield = @nosuch\n"), 5, QStringLiteral("formula 'nosuch' is not defined")},
        {kHead + QStringLiteral("[group 2]\n"), 4, QStringLiteral("expected [group 1]")},
        {kHead + QStringLiteral("[group-header 1]\nheight = 100\n"), 4, QStringLiteral("there is no [group 1]")},
        {kHead + QStringLiteral("[table B]\nlocation = x\n"), 4, QStringLiteral("only one table may be without a join")},
        {kHead + QStringLiteral("[table B]\njoin = B.K = C.K\n[table C]\njoin = C.K = A.K\n"), 4,
         QStringLiteral("a join must name a table listed before B")},
        {kHead + QStringLiteral("[sort]\n+A.X\nlength = 3\n"), 6, QStringLiteral("[sort] lists fields")},
        {kHead + QStringLiteral("[table A]\n"), 4, QStringLiteral("listed twice")},
        {kHead + QStringLiteral("[footer]\n"), 4, QStringLiteral("unknown section [footer]")},
        {kHead + QStringLiteral("[detail]\nheight = 1\nheight = 2\n"), 6, QStringLiteral("'height' is given twice")},
        {kHead + QStringLiteral("[detail]\nrepeat = yes\n"), 4, QStringLiteral("only a [group-header] band repeats")},
        {kHead + QStringLiteral("[group 1]\n[group-header 1]\nrepeat = often\n"), 6,
         QStringLiteral("repeat is yes, no or only")},
        {QStringLiteral("[report]\nmargins = 8in\n"), 0, QStringLiteral("margins leave no room")},
    };
    for (const Case& c : cases) {
        try {
            // Parsing has to throw. If it returns, the next statement records a failure and the
            // loop goes on to the remaining cases.
            Template::parse(c.text);
            ADD_FAILURE() << "parsed: " << c.text.toStdString();
        } catch (const TemplateError& e) {
            // "line 4: " and the message; a problem of the whole file names no line.
            const QString where = c.line > 0 ? QStringLiteral("line %1: ").arg(c.line) : QString();
            EXPECT_TRUE(e.description().startsWith(where))
                << c.text.toStdString() << " -> " << e.description().toStdString();
            // Both sides must agree: a "line " prefix exactly when the case expects a line number.
            EXPECT_EQ(e.description().startsWith(QStringLiteral("line ")), c.line > 0) << e.description().toStdString();
            EXPECT_TRUE(e.description().mid(where.size()).contains(c.message)) << e.description().toStdString();
        }
    }
}

TEST(ReportTemplate, AFileThatIsNotTextIsRefused) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OLD.RPT"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data holds zero bytes, at which a plain C string would end.
    // It counts 4 leading bytes, 3 zeros and the 8 characters of "[report]", 15 in all. The
    // section heading inside shows that finding "[report]" somewhere is not enough for a file to
    // be accepted.
    f.write(QByteArray("\xd0\xcf\x11\xe0\0\0\0[report]", 15));
    // Closing writes out the buffered bytes, so that load() finds the whole content.
    f.close();
    EXPECT_THROW(Template::load(path), TemplateError);
    // A missing file is told apart from an unreadable one by its error number, so the error is
    // caught and examined instead of only expected.
    try {
        Template::load(dir.filePath(QStringLiteral("none.rpt")));
        ADD_FAILURE();
    } catch (const kvr::Error& e) {
        EXPECT_EQ(e.number(), kvr::err::FileNotFound);
    }
}

TEST(ReportTemplate, TextsKeepBracesFormatsAndPlaceholders) {
    const TextTemplate t = TextTemplate::parse(QStringLiteral("{{x}} {A.T|time|upper} of {@name} {PageCount}"));
    // The six parts in order: "{x} ", the field A.T, " of ", the formula name, " " and the page
    // count. Doubled braces become single ones and join the literal text around them, so they make
    // no part of their own.
    ASSERT_EQ(t.segments().size(), 6);
    EXPECT_EQ(t.segments().at(0).literal, QStringLiteral("{x} "));
    EXPECT_EQ(t.segments().at(1).placeholder->field.toString(), QStringLiteral("A.T"));
    EXPECT_EQ(t.segments().at(1).placeholder->formats.size(), 2);
    EXPECT_EQ(t.segments().at(3).placeholder->formula, QStringLiteral("name"));
    EXPECT_TRUE(t.uses(Placeholder::Kind::PageCount));
    EXPECT_TRUE(t.hasData());
    // A page number is a placeholder but comes from no table, so a text holding only that has no
    // data.
    EXPECT_FALSE(TextTemplate::parse(QStringLiteral("Page {PageNumber}")).hasData());
}

// The folder counts, in any case and with either slash, and it may stand at any depth. The name
// must match in full, so MYPROG and PROGRAM do not count, and neither does a last part such as
// PROG or PROG.mdb, which is taken as the file.
TEST(ReportTemplate, TablesInAFolderNamedProgReadTheReportsDatabase) {
    struct Case {
        const char* location;
        bool reports;
    } cases[] = {
        {"PROG/Reports/KVRReports.MDB", true}, {"C:\\PROG\\KVRReports.mdb", true}, {"c:\\prog\\x.mdb", true},
        {"/home/pat/Prog/x.mdb", true},       {"C:\\MYPROG\\x.mdb", false},       {"C:\\Data\\KVR-E.mdb", false},
        {"PROG", false},                       {"", false},                         {"C:\\PROGRAM\\PROG.mdb", false},
    };
    for (const Case& c : cases) {
        TableSpec t;
        t.location = QString::fromUtf8(c.location);
        EXPECT_EQ(t.readsReportsDatabase(), c.reports) << c.location;
    }
}

TEST(ReportTemplate, RunSettingsReplaceSortsAndSetGroupsAndSectionOptions) {
    Template t = Template::parse(kHead + QStringLiteral("[formulas]\nname = \"{A.L}\"\n[sort]\n+A.X\n"
                                                        "[group 1]\nfield = A.G\norder = original\n"
                                                        "[group-header 1]\nheight = 100\n"));
    RunSettings s;
    // The empty third text is skipped, so two sort fields result, and they replace the template's
    // +A.X instead of being added to it.
    s.sortFields = {QStringLiteral("-{A.START}"), QStringLiteral("+A.Y"), QString()};
    // Listed with GROUP2 first on purpose: the number in the name decides the level, not the place
    // in the list. GROUP1 takes over the existing group on A.G, GROUP2 adds a second level, and
    // the last letter gives the order, D for descending.
    s.groupConditions = {QStringLiteral("GROUP2;{@name};ANYCHANGE;A"), QStringLiteral("GROUP1;{A.LAST};ANYCHANGE;D")};
    // The first number counts group levels from 0, so GROUPHDR.0.0 is the header of group 1 and
    // GROUPHDR.1.0 that of group 2. After the name, T in the second place sets a new page before
    // the band and T in the fifth suppresses it when empty; X sets nothing.
    s.sectionFormats = {QStringLiteral("GROUPHDR.0.0;X;T;X;X;X;X;X;X;255.255.255"),
                        QStringLiteral("GROUPHDR.1.0;X;T;X;X;T;X;X;X;255.255.255")};
    applyRunSettings(t, s);
    ASSERT_EQ(t.sort.size(), 2);
    EXPECT_TRUE(t.sort.at(0).descending);
    EXPECT_EQ(t.sort.at(0).key.field.toString(), QStringLiteral("A.START"));
    EXPECT_FALSE(t.sort.at(1).descending);
    ASSERT_EQ(t.groups.size(), 2);
    // The group was read with A.G as its key; the setting has replaced it.
    EXPECT_EQ(t.groups.at(0).key->field.field, QStringLiteral("LAST"));
    EXPECT_EQ(t.groups.at(0).order, Group::Order::Descending);
    EXPECT_EQ(t.groups.at(1).key->formula, QStringLiteral("name"));
    EXPECT_TRUE(t.bandsOf(Band::Kind::GroupHeader, 1).first()->newPageBefore);
    EXPECT_FALSE(t.bandsOf(Band::Kind::GroupHeader, 1).first()->suppressIfEmpty);
    // Level 2 had no header: the option lands on an empty one.
    ASSERT_EQ(t.bandsOf(Band::Kind::GroupHeader, 2).size(), 1);
    EXPECT_TRUE(t.bandsOf(Band::Kind::GroupHeader, 2).first()->newPageBefore);
    EXPECT_TRUE(t.bandsOf(Band::Kind::GroupHeader, 2).first()->suppressIfEmpty);

    // Only empty texts: the template's own sort stays.
    Template u = Template::parse(kHead + QStringLiteral("[sort]\n+A.X\n"));
    // The three lists are, in order, sort fields, group conditions and section formats.
    applyRunSettings(u, RunSettings{{QString()}, {}, {}});
    EXPECT_EQ(u.sort.size(), 1);

    // Refused settings include a table the template lacks, a table without a field, a condition
    // other than ANYCHANGE and a formula that is not defined.
    for (const RunSettings& bad : {RunSettings{{QStringLiteral("+{B.X}")}, {}, {}},
                                   RunSettings{{QStringLiteral("+{A}")}, {}, {}},
                                   RunSettings{{}, {QStringLiteral("GROUP1;{A.X};ONCHANGE;A")}, {}},
                                   RunSettings{{}, {QStringLiteral("GROUP1;{@none};ANYCHANGE;A")}, {}},
                                   RunSettings{{}, {}, {QStringLiteral("DETAIL.0.0;X;T")}},
                                   RunSettings{{}, {}, {QStringLiteral("GROUPHDR.0.0;X;Q")}}}) {
        // A fresh template for each setting, so that nothing a failed call may have changed
        // reaches the next one.
        Template v = Template::parse(kHead);
        EXPECT_THROW(applyRunSettings(v, bad), kvr::Error);
    }
}

TEST(ReportFormat, ValuesPrintThroughTheirFormats) {
    // Numeric dates print in the user's order; these are read month first.
    kvrtest::useDateOrder(0);
    // Resets the date order when the test's scope ends, also on an early return, so that later
    // tests do not inherit month first.
    struct Restore {
        ~Restore() { kvrtest::useDateOrder(-1); }
    } restore;
    // Wraps the formats in a made-up field, "{A.X|time}" for "time", and takes the parsed list
    // from its placeholder. A.X is never looked up, since the value is passed in directly.
    auto fmt = [](const QVariant& v, const QString& formats) {
        return formatValue(v, TextTemplate::parse(QStringLiteral("{A.X|") + formats + QStringLiteral("}"))
                                  .segments()
                                  .first()
                                  .placeholder->formats);
    };
    // Times are hundredths of a second: 6234 is 62.34 seconds and prints as 1:02.34. A negative
    // time prints without its sign and without minutes, so -25050 gives 250.50. Text that is no
    // number, such as DQ, passes through. January 1, 1900 counts as no date and prints empty. Once
    // nozero has emptied a value, later formats add nothing: 0 with "nozero|after: in" prints
    // nothing, while 67 prints "67 in".
    struct Case {
        QVariant value;
        QString formats;
        QString text;
    } cases[] = {
        {6234, QStringLiteral("time"), QStringLiteral("1:02.34")},
        {500, QStringLiteral("time"), QStringLiteral("05.00")},
        {0, QStringLiteral("time"), QStringLiteral("00.00")},
        {60000, QStringLiteral("time"), QStringLiteral("10:00.00")},
        {600000, QStringLiteral("time"), QStringLiteral("100:00.00")},
        {-25050, QStringLiteral("time"), QStringLiteral("250.50")},
        {-50, QStringLiteral("time"), QStringLiteral(".50")},
        {QStringLiteral("6234"), QStringLiteral("time"), QStringLiteral("1:02.34")},
        {QStringLiteral("DQ"), QStringLiteral("time"), QStringLiteral("DQ")},
        {QVariant(), QStringLiteral("time"), QString()},
        {QDate(2003, 4, 5), QStringLiteral("date"), QStringLiteral("04/05/2003")},
        {QDate(2003, 4, 5), QStringLiteral("date:dd-MMM-yy"), QStringLiteral("05-Apr-03")},
        {QDateTime(QDate(2003, 4, 5), QTime(9, 30)), QStringLiteral("date:MMMM d, yyyy"), QStringLiteral("April 5, 2003")},
        {QStringLiteral("2003-04-05"), QStringLiteral("date:M/d/yy"), QStringLiteral("4/5/03")},
        {QDate(1900, 1, 1), QStringLiteral("date"), QString()},
        {QDate(2003, 4, 5), QStringLiteral("date:MMM|upper"), QStringLiteral("APR")},
        {1.5, QStringLiteral("number:2"), QStringLiteral("1.50")},
        {2.345, QStringLiteral("number:1"), QStringLiteral("2.3")},
        {QStringLiteral("12"), QStringLiteral("number:2"), QStringLiteral("12.00")},
        {7.6, QStringLiteral("number"), QStringLiteral("8")},
        {QStringLiteral("Smith, Bob"), QStringLiteral("upper"), QStringLiteral("SMITH, BOB")},
        {0, QStringLiteral("nozero"), QString()},
        {0.0, QStringLiteral("nozero|after: in"), QString()},
        {67, QStringLiteral("nozero|after: in"), QStringLiteral("67 in")},
        {false, QStringLiteral("nozero|if:Yes"), QString()},
        {true, QStringLiteral("nozero|if:Yes"), QStringLiteral("Yes")},
        {QStringLiteral("  "), QStringLiteral("nozero"), QString()},
        {QStringLiteral("0"), QStringLiteral("nozero"), QString()},
        {QStringLiteral("Riverton"), QStringLiteral("nozero"), QStringLiteral("Riverton")},
        {QVariant(), QStringLiteral("before:Day phone: "), QString()},
        {QStringLiteral("555-0101"), QStringLiteral("before:Day phone: "), QStringLiteral("Day phone: 555-0101")},
        {12, QStringLiteral("nozero|before: of "), QStringLiteral(" of 12")},
        {3.8, QStringLiteral("nozero|number:2"), QStringLiteral("3.80")},
        {0, QStringLiteral("nozero|number:2"), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fmt(c.value, c.formats), c.text) << c.value.toString().toStdString() << " | " << c.formats.toStdString();

    // Without a format, a whole number held as a double prints no decimals, and the empty date of
    // 1900 prints nothing here too.
    EXPECT_EQ(valueText(QVariant(3.0)), QStringLiteral("3"));
    EXPECT_EQ(valueText(QDate(1900, 1, 1)), QString());
    EXPECT_EQ(valueText(true), QStringLiteral("True"));
}

TEST(ReportFormat, ValuesCompareByKindWithNullFirstAndTextIgnoringCase) {
    // The sign of the result gives the order, as with strcmp; a null equals another null and comes
    // before even 0.
    EXPECT_LT(compareValues(QVariant(), 0), 0);
    EXPECT_EQ(compareValues(QVariant(), QVariant()), 0);
    EXPECT_LT(compareValues(9, 10), 0);        // numbers by value, not as text
    EXPECT_GT(compareValues(10.5, 10), 0);
    EXPECT_EQ(compareValues(QStringLiteral("smith"), QStringLiteral("SMITH")), 0);
    EXPECT_LT(compareValues(QStringLiteral("Adams"), QStringLiteral("baker")), 0);
    EXPECT_LT(compareValues(QDate(2003, 12, 1), QDate(2004, 1, 1)), 0);
    // A date and a text in year-month-day form still compare as dates, whichever way each is
    // stored.
    EXPECT_LT(compareValues(QDate(2003, 12, 1), QStringLiteral("2004-01-01")), 0);
}
