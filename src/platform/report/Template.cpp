/*
 * Parses the small texts a report template is made of, checks the assembled Template and loads one
 * from disk. TextTemplate::parse cuts a text into literals and placeholders, using
 * parsePlaceholderRef for plain references, Expression for "{= ...}" and parseFormat for what
 * follows a bar. parsePlaceholderRef and parseFormat know no line, so their errors carry only a
 * message. visitReferences walks what bands, items and formulas read, and validate, lineUsing and
 * usesPlaceholder build on it. validate changes nothing, so it can run again whenever sorts,
 * groups or bands have changed.
 */
#include "platform/report/Template.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace kvr::report {

namespace {

[[noreturn]] void fail(const QString& message) { throw kvr::Error(kvr::err::SyntaxError, message); }

} // namespace

// Splits at the first colon only, so "date:hh:mm" has the pattern "hh:mm". The name ignores case
// and outer blanks. A format used the wrong way round, such as "time:x" with an argument or "if"
// without one, reaches the last branch and is reported as unknown.
Format parseFormat(const QString& text) {
    const QString name = text.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
    const bool hasArg = text.contains(QLatin1Char(':'));
    const QString arg = text.section(QLatin1Char(':'), 1).trimmed();
    Format f;
    if (name == QLatin1String("time") && !hasArg) {
        f.kind = Format::Kind::Time;
    } else if (name == QLatin1String("upper") && !hasArg) {
        f.kind = Format::Kind::Upper;
    } else if (name == QLatin1String("date")) {
        f.kind = Format::Kind::Date;
        f.pattern = hasArg ? arg : QStringLiteral("MM/dd/yyyy");
        if (f.pattern.isEmpty())
            fail(QStringLiteral("the date format needs a pattern after ':'"));
    } else if (name == QLatin1String("number")) {
        f.kind = Format::Kind::Number;
        if (hasArg) {
            bool ok = false;
            f.decimals = arg.toInt(&ok);
            if (!ok || f.decimals < 0 || f.decimals > 10)
                fail(QStringLiteral("the number format takes 0 to 10 decimals, not '%1'").arg(arg));
        }
    } else if (name == QLatin1String("nozero") && !hasArg) {
        f.kind = Format::Kind::NoZero;
    } else if ((name == QLatin1String("if") || name == QLatin1String("before") || name == QLatin1String("after")) &&
               hasArg) {
        f.kind = name == QLatin1String("if") ? Format::Kind::If
                 : name == QLatin1String("before") ? Format::Kind::Before
                                                   : Format::Kind::After;
        // The text is taken as written, blanks included.
        f.pattern = text.mid(text.indexOf(QLatin1Char(':')) + 1);
    } else {
        fail(QStringLiteral("unknown format '%1'").arg(text.trimmed()));
    }
    return f;
}

namespace {
// A reference without formats: "RMEETI.LAST", "@name", "PageNumber".
Placeholder parsePlaceholderRef(const QString& text) {
    const QString ref = text.trimmed();
    Placeholder p;
    // '@' is tested before the built-in names, so "@Title" is a formula named Title and "Title" is
    // the built-in.
    if (ref.startsWith(QLatin1Char('@'))) {
        p.kind = Placeholder::Kind::Formula;
        p.formula = ref.mid(1).trimmed();
        if (p.formula.isEmpty())
            fail(QStringLiteral("a formula name is missing after '@'"));
        return p;
    }
    if (ref.compare(QLatin1String("PageNumber"), Qt::CaseInsensitive) == 0) {
        p.kind = Placeholder::Kind::PageNumber;
        return p;
    }
    if (ref.compare(QLatin1String("PageCount"), Qt::CaseInsensitive) == 0) {
        p.kind = Placeholder::Kind::PageCount;
        return p;
    }
    if (ref.compare(QLatin1String("PrintDate"), Qt::CaseInsensitive) == 0) {
        p.kind = Placeholder::Kind::PrintDate;
        return p;
    }
    if (ref.compare(QLatin1String("PrintTime"), Qt::CaseInsensitive) == 0) {
        p.kind = Placeholder::Kind::PrintTime;
        return p;
    }
    if (ref.compare(QLatin1String("Title"), Qt::CaseInsensitive) == 0) {
        p.kind = Placeholder::Kind::Title;
        return p;
    }
    // The first dot splits: "A.B.C" gives table "A" and field "B.C". A dot at either end would
    // leave one side empty and is refused.
    const int dot = ref.indexOf(QLatin1Char('.'));
    if (dot <= 0 || dot == ref.size() - 1)
        fail(QStringLiteral("'%1' is not TABLE.FIELD, @formula, = expression, PageNumber, PageCount, PrintDate, "
                            "PrintTime or Title").arg(ref));
    p.kind = Placeholder::Kind::Field;
    p.field.table = ref.left(dot).trimmed();
    p.field.field = ref.mid(dot + 1).trimmed();
    return p;
}
} // namespace

KeyRef parseKey(const QString& text) {
    QString ref = text.trimmed();
    // Braces come off only as a pair, so "{RMEETI.LAST}" and "RMEETI.LAST" give the same key.
    if (ref.startsWith(QLatin1Char('{')) && ref.endsWith(QLatin1Char('}')))
        ref = ref.mid(1, ref.size() - 2);
    KeyRef key = parsePlaceholderRef(ref);
    if (key.kind != Placeholder::Kind::Field && key.kind != Placeholder::Kind::Formula)
        fail(QStringLiteral("'%1' cannot be a sort or group key").arg(text.trimmed()));
    return key;
}

// Scans once from left to right, gathering plain characters in literal and flushing them before
// each placeholder. "Page {PageNumber} of {PageCount}" gives four segments: "Page ", PageNumber, "
// of " and PageCount. A segment holds either a literal or a placeholder, and an empty text gives
// none, which isEmpty relies on.
TextTemplate TextTemplate::parse(const QString& text) {
    TextTemplate t;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            t.m_segments.append({literal, std::nullopt});
        literal.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('}')) {
            // A doubled brace becomes one literal brace; the extra ++i steps over the second so
            // that it is not read as a stray.
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('}')) {
                literal += c;
                ++i;
                continue;
            }
            fail(QStringLiteral("a '}' without '{' (write '}}' for a brace)"));
        }
        if (c != QLatin1Char('{')) {
            literal += c;
            continue;
        }
        if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('{')) {
            literal += c;
            ++i;
            continue;
        }
        int close = -1;
        QStringList parts;
        Placeholder p;
        // The '=' must follow the brace directly. When set, exprStart is at least 2, so the > 0
        // test below tells it from -1.
        const int exprStart = i + 1 < text.size() && text.at(i + 1) == QLatin1Char('=') ? i + 2 : -1;
        if (exprStart > 0) {
            // "{= expression|format}": braces and bars inside quoted texts belong to the expression.
            QChar quote;
            int bar = -1;
            for (int k = exprStart; k < text.size(); ++k) {
                const QChar ch = text.at(k);
                if (!quote.isNull()) {
                    if (ch == quote)
                        quote = QChar();
                } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
                    // Remembers which quote opened, so the other kind inside it is plain text. In
                    // "{= 'a}b'}" the first '}' is passed over and the second closes.
                    quote = ch;
                } else if (ch == QLatin1Char('|') && bar < 0) {
                    bar = k;
                } else if (ch == QLatin1Char('}')) {
                    close = k;
                    break;
                }
            }
            if (close < 0)
                fail(QStringLiteral("a '{' without '}'"));
            const int exprEnd = bar < 0 ? close : bar;
            const QString source = text.mid(exprStart, exprEnd - exprStart);
            try {
                p.expression = Expression::parse(source);
            } catch (const ExpressionError& e) {
                // The error's column counts within source, so the characters before it are added:
                // with "ab{= x}" exprStart is 4 and column 1 becomes 5.
                throw ExpressionError(exprStart + e.column(), e.message());
            }
            p.kind = Placeholder::Kind::Expression;
            if (bar >= 0)
                parts = text.mid(bar + 1, close - bar - 1).split(QLatin1Char('|'));
        } else {
            close = text.indexOf(QLatin1Char('}'), i + 1);
            if (close < 0)
                fail(QStringLiteral("a '{' without '}'"));
            const QString inner = text.mid(i + 1, close - i - 1);
            // Catches a forgotten '}': in "{A.B and {C.D}" the text up to the first '}' contains
            // the second '{'.
            if (inner.contains(QLatin1Char('{')))
                fail(QStringLiteral("a '{' inside a placeholder"));
            parts = inner.split(QLatin1Char('|'));
            p = parsePlaceholderRef(parts.takeFirst());
        }
        for (const QString& part : parts)
            p.formats.append(parseFormat(part));
        flush();
        t.m_segments.append({QString(), p});
        i = close;
    }
    flush();
    return t;
}

// Expressions count as data whatever they read, because isData includes them.
bool TextTemplate::hasData() const {
    for (const Segment& s : m_segments)
        if (s.placeholder && s.placeholder->isData())
            return true;
    return false;
}

// Looks into expressions but not into formulas: "{@a}" does not count as using PageNumber even if
// formula a prints it. Template::usesPlaceholder does find that case, as it visits the formulas
// too.
bool TextTemplate::uses(Placeholder::Kind kind) const {
    for (const Segment& s : m_segments) {
        if (!s.placeholder)
            continue;
        if (s.placeholder->kind == kind)
            return true;
        if (s.placeholder->expression)
            for (const Placeholder& r : s.placeholder->expression->references())
                if (r.kind == kind)
                    return true;
    }
    return false;
}

QString FontSpec::toString() const {
    QString s = family + QLatin1Char(' ') + QString::number(pointSize);
    if (bold)
        s += QLatin1String(" bold");
    if (italic)
        s += QLatin1String(" italic");
    if (underline)
        s += QLatin1String(" underline");
    return s;
}

namespace {
QString templateErrorText(int line, int column, const QString& file, const QString& message) {
    QString where;
    if (line > 0)
        where = column > 0 ? QStringLiteral("line %1, column %2").arg(line).arg(column) : QStringLiteral("line %1").arg(line);
    if (!file.isEmpty())
        where = where.isEmpty() ? file : file + QStringLiteral(": ") + where;
    return where.isEmpty() ? message : where + QStringLiteral(": ") + message;
}
} // namespace

// The base class gets the full text, while m_message keeps the bare one. inFile rebuilds the error
// from that, so the location is not written twice.
TemplateError::TemplateError(int line, const QString& message, int column, const QString& file)
    : kvr::Error(kvr::err::SyntaxError, templateErrorText(line, column, file, message)), m_line(line),
      m_column(column), m_message(message) {}

// Compares whole folder names: "x/prog/a.db" is true, while "x/PROGS/a.db" and "x/PROG" are not,
// the last because its final part counts as the file. An empty location gives false.
bool TableSpec::readsReportsDatabase() const {
    // Every folder of the path counts, the last part (the file) does not.
    QStringList parts = location.split(QRegularExpression(QStringLiteral("[\\\\/]")));
    if (!parts.isEmpty())
        parts.removeLast();
    for (const QString& part : parts)
        if (part.compare(QLatin1String("PROG"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int Template::mainTable() const {
    for (int i = 0; i < tables.size(); ++i)
        if (tables.at(i).join == TableSpec::Join::Main)
            return i;
    return -1;
}

int Template::tableIndex(const QString& tableName) const {
    // Field references mostly spell the table as its section does: those match without folding case.
    for (int i = 0; i < tables.size(); ++i)
        if (tables.at(i).name == tableName)
            return i;
    for (int i = 0; i < tables.size(); ++i)
        if (tables.at(i).name.compare(tableName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The pointer leads into the formulas map and holds until that map is changed; null means there is
// no such formula.
const Formula* Template::formula(const QString& formulaName) const {
    auto it = formulas.constFind(formulaName.toLower());
    return it == formulas.constEnd() ? nullptr : &it.value();
}

// Returns pointers into bands, in file order; adding or removing a band can make them stale.
QList<const Band*> Template::bandsOf(Band::Kind kind, int level) const {
    QList<const Band*> list;
    for (const Band& b : bands)
        if (b.kind == kind && b.level == level)
            list.append(&b);
    return list;
}

namespace {

// Every field, formula and built-in an expression or a text reads, with the line it is on.
void visitText(const TextTemplate& text, int line, const std::function<void(const Placeholder&, int)>& f) {
    for (const TextTemplate::Segment& s : text.segments()) {
        if (!s.placeholder)
            continue;
        f(*s.placeholder, line);
        if (s.placeholder->expression)
            for (const Placeholder& r : s.placeholder->expression->references())
                f(r, line);
    }
}

void visitExpression(const ExpressionPtr& e, int line, const std::function<void(const Placeholder&, int)>& f) {
    if (e)
        for (const Placeholder& r : e->references())
            f(r, line);
}

} // namespace

// Sort fields, group keys and join columns are left out; validate and lineUsing go through those
// themselves.
void Template::visitReferences(const std::function<void(const Placeholder&, int)>& f) const {
    for (const Band& b : bands) {
        visitExpression(b.showIf, b.sourceLine, f);
        for (const Item& item : b.items) {
            visitText(item.text, item.sourceLine, f);
            visitExpression(item.showIf, item.sourceLine, f);
        }
    }
    for (const Formula& fm : formulas) {
        visitText(fm.value, fm.sourceLine, f);
        visitExpression(fm.expression, fm.sourceLine, f);
    }
}

// Counts a formula's contents even when nothing prints that formula. The walk cannot be stopped
// early, so found keeps an earlier hit.
bool Template::usesPlaceholder(Placeholder::Kind kind) const {
    bool found = false;
    visitReferences([&](const Placeholder& p, int) { found = found || p.kind == kind; });
    return found;
}

int Template::lineUsing(const FieldRef& field) const {
    int line = 0;
    auto consider = [&](const Placeholder& p, int at) {
        if (p.kind == Placeholder::Kind::Field && p.field.table.compare(field.table, Qt::CaseInsensitive) == 0
            && p.field.field.compare(field.field, Qt::CaseInsensitive) == 0 && at > 0 && (line == 0 || at < line))
            line = at;
    };
    visitReferences(consider);
    for (const SortField& sf : sort)
        consider(sf.key, sf.sourceLine);
    for (const Group& g : groups)
        if (g.key)
            consider(*g.key, g.sourceLine);
    for (const TableSpec& t : tables)
        if (t.join == TableSpec::Join::Lookup || t.join == TableSpec::Join::Many) {
            // Left at the default kind, Field, so that consider accepts them. Main and OneRow
            // tables are skipped because only Lookup and Many have join columns.
            Placeholder a, b;
            a.field = t.key;
            b.field = t.other;
            consider(a, t.sourceLine);
            consider(b, t.sourceLine);
        }
    return line;
}

// Serves each reference that validate visits, not just sort and group keys. The column name itself
// goes unchecked. Built-ins and expressions pass through the default branch; what an expression
// reads is reported to the visitor separately.
void Template::checkKey(const KeyRef& key, int line) const {
    switch (key.kind) {
    case Placeholder::Kind::Field:
        if (tableIndex(key.field.table) < 0)
            throw TemplateError(line, QStringLiteral("'%1' is not a table of this template").arg(key.field.table));
        break;
    case Placeholder::Kind::Formula:
        if (!formula(key.formula))
            throw TemplateError(line, QStringLiteral("formula '%1' is not defined").arg(key.formula));
        break;
    default:
        break;
    }
}

// Throws at the first broken rule, so the order of the checks sets which error is seen. Formula
// references must be checked before the cycle walk at the end, which dereferences each lookup.
void Template::validate() const {
    int mains = 0;
    for (const TableSpec& t : tables) {
        if (t.join == TableSpec::Join::Main && ++mains > 1)
            throw TemplateError(t.sourceLine, QStringLiteral("only one table may be without a join"));
    }
    for (int i = 0; i < tables.size(); ++i) {
        const TableSpec& t = tables.at(i);
        if (t.join != TableSpec::Join::Lookup)
            continue;
        // Requiring an earlier table rules out join loops, a table joined to itself included, but
        // allows chains: the main table, then B joined to it, then C joined to B.
        const int other = tableIndex(t.other.table);
        if (other < 0 || other >= i)
            throw TemplateError(t.sourceLine,
                                QStringLiteral("a join must name a table listed before %1").arg(t.name));
        if (tables.at(other).join == TableSpec::Join::OneRow || other == i)
            throw TemplateError(t.sourceLine, QStringLiteral("a join must name the main table or a joined table"));
        if (tables.at(other).join == TableSpec::Join::Many)
            throw TemplateError(t.sourceLine, QStringLiteral("a join cannot name %1, whose rows are listed").arg(tables.at(other).name));
    }
    for (int i = 0; i < tables.size(); ++i) {
        const TableSpec& t = tables.at(i);
        if (t.join != TableSpec::Join::Many)
            continue;
        // A Many table may hang from the main table or a Lookup, not from a OneRow or another
        // Many, so lists do not nest.
        const int other = tableIndex(t.other.table);
        if (other < 0 || other >= i || tables.at(other).join == TableSpec::Join::OneRow
            || tables.at(other).join == TableSpec::Join::Many)
            throw TemplateError(t.sourceLine,
                                QStringLiteral("the rows of %1 join the main table or a table joined before it").arg(t.name));
    }
    visitReferences([&](const Placeholder& p, int line) { checkKey(p, line); });
    // Which bands print is settled before the pages are: only page bands may ask for the page.
    for (const Band& b : bands) {
        if (!b.showIf || b.kind == Band::Kind::PageHeader || b.kind == Band::Kind::PageFooter)
            continue;
        for (const Placeholder& p : b.showIf->references())
            if (p.kind == Placeholder::Kind::PageNumber || p.kind == Placeholder::Kind::PageCount)
                throw TemplateError(b.sourceLine, QStringLiteral("only a page band's show-if may use PageNumber or PageCount"));
    }
    for (const Band& b : bands)
        if (b.repeat != Band::Repeat::No && b.kind != Band::Kind::GroupHeader)
            throw TemplateError(b.sourceLine, QStringLiteral("only a [group-header] band repeats"));
    for (const Band& b : bands) {
        if (b.listTable.isEmpty())
            continue;
        const int t = tableIndex(b.listTable);
        if (t < 0 || tables.at(t).join != TableSpec::Join::Many)
            throw TemplateError(b.sourceLine, QStringLiteral("list = names a table with rows = all, not '%1'").arg(b.listTable));
        if (b.kind != Band::Kind::Detail)
            throw TemplateError(b.sourceLine, QStringLiteral("only a [detail] band lists rows"));
    }
    for (const SortField& s : sort)
        checkKey(s.key, s.sourceLine);
    // A group without a key is valid: applyRunSettings creates such levels when a run names a
    // deeper one.
    for (const Group& g : groups)
        if (g.key)
            checkKey(*g.key, g.sourceLine);
    for (const Band& b : bands)
        if ((b.kind == Band::Kind::GroupHeader || b.kind == Band::Kind::GroupFooter) && b.level > groups.size())
            throw TemplateError(b.sourceLine, QStringLiteral("there is no [group %1]").arg(b.level));

    // Formulas may use other formulas, but not themselves through any chain.
    QSet<QString> done;
    // Depth-first walk: path holds the formulas now being followed, done those finished. If a uses
    // b and b uses a, visiting a opens b, b reaches a while a is still in path, and the error
    // names a.
    std::function<void(const Formula&, QSet<QString>&)> visit = [&](const Formula& f, QSet<QString>& path) {
        const QString key = f.name.toLower();
        if (done.contains(key))
            return;
        if (path.contains(key))
            throw TemplateError(f.sourceLine, QStringLiteral("formula '%1' uses itself").arg(f.name));
        path.insert(key);
        auto next = [&](const Placeholder& p, int) {
            // The lookup cannot give null here: checkKey has already accepted each formula
            // reference through visitReferences.
            if (p.kind == Placeholder::Kind::Formula)
                visit(*formula(p.formula), path);
        };
        visitText(f.value, f.sourceLine, next);
        visitExpression(f.expression, f.sourceLine, next);
        // Leaving path lets two formulas share a third without a false cycle; entering done keeps
        // the shared one from being walked again.
        path.remove(key);
        done.insert(key);
    };
    for (const Formula& f : formulas) {
        QSet<QString> path;
        visit(f, path);
    }
}

Template Template::load(const QString& path) {
    QFile file(path);
    // Tested before open so that a missing file and an unreadable one give different errors; a
    // folder counts as missing.
    if (!QFileInfo(path).isFile())
        throw kvr::Error(kvr::err::FileNotFound, QStringLiteral("File not found: %1").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw kvr::Error(kvr::err::PathFileAccess, QStringLiteral("Cannot read %1").arg(path));
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0'))
        throw TemplateError(0, QStringLiteral("not a report template"), 0, QFileInfo(path).fileName());
    // parse is given no path, so a TemplateError is rebuilt here with the file's name. Other
    // errors pass unchanged.
    try {
        Template t = parse(QString::fromUtf8(bytes));
        t.file = QFileInfo(path).fileName();
        return t;
    } catch (const TemplateError& e) {
        throw e.inFile(QFileInfo(path).fileName());
    }
}

} // namespace kvr::report
