/*
 * Parses the text of a report formula into a tree of nodes and computes its value for a given
 * context. The text is first cut into tokens, then a recursive descent parser builds the tree and
 * notes each field, formula and built-in it meets, so a caller can learn what is needed before
 * evaluating. Evaluation walks the tree without changing it and asks the context for fields,
 * formulas, built-ins and totals. Mistakes in the text are thrown with their column while parsing;
 * during evaluation, operands that cannot be used as numbers mostly lead to Null instead of an
 * error.
 */
#include "platform/report/Expression.h"

#include "platform/base/VariantTypes.h"
#include "platform/report/FieldFormat.h"
#include "platform/report/Template.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <vector>

namespace kvr::report {

// The column counts from 1 and is put before the message in the error's text; both are also kept
// apart.
ExpressionError::ExpressionError(int column, const QString& message)
    : kvr::Error(kvr::err::SyntaxError, QStringLiteral("column %1: %2").arg(column).arg(message)), m_column(column),
      m_message(message) {}

// One node type serves all kinds; kind decides which of the other members mean anything. A node
// owns its operands, so the root owns the whole tree.
struct Expression::Node {
    enum class Kind { Literal, Field, Formula, Builtin, Negate, Not, Binary, And, Or, If, Call, Aggregate };
    // The comparisons must stay together at the end, from Eq on: arithmetic() recognises them by
    // op >= Eq.
    enum class Op { Add, Sub, Mul, Div, Mod, Concat, Eq, Ne, Lt, Le, Gt, Ge };
    enum class Fn { Left, Right, Mid, Trim, Upper, Lower, Length, Int, Round, Val, Empty, Format };
    Kind kind = Kind::Literal;
    QVariant value;  // Literal
    FieldRef field;  // Field
    QString name;    // Formula
    int builtin = 0; // Builtin: a Placeholder::Kind
    Op op = Op::Add;
    Fn fn = Fn::Left;
    ExpressionContext::Aggregate aggregate = ExpressionContext::Aggregate::Count;
    QList<Format> formats; // Fn::Format
    // Operands in written order; for If they are condition, value and, when there is an 'else',
    // the other value.
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

using Node = Expression::Node;

// A piece of the text with the column where it starts, which error messages point to.
struct Token {
    enum class Kind { Number, Text, Name, Formula, Symbol, End };
    Kind kind = Kind::End;
    QString text; // Name, Formula and Symbol as written; Text unquoted
    double number = 0;
    int column = 1;
};

// Cuts the whole text before parsing begins, so a stray character is reported ahead of any grammar
// mistake. The list ends with an End token, which lets the parser look at the current token
// without testing for the end of the list.
std::vector<Token> tokenize(const QString& s) {
    std::vector<Token> tokens;
    int i = 0;
    const int n = int(s.size());
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (true) {
        while (i < n && s.at(i).isSpace())
            ++i;
        Token t;
        // Taken after the blanks are skipped: in "1 + #" the '#' is at index 4 and reported as
        // column 5.
        t.column = i + 1;
        if (i >= n) {
            tokens.push_back(t);
            return tokens;
        }
        const QChar c = s.at(i);
        // A sign is not part of a number; "-5" gives a symbol and a number. There is no exponent
        // form either: "1e5" gives the number 1 and the name e5, which the parser then refuses.
        if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            const int start = i;
            while (i < n && s.at(i).isDigit())
                ++i;
            if (i < n && s.at(i) == QLatin1Char('.')) {
                ++i;
                while (i < n && s.at(i).isDigit())
                    ++i;
            }
            t.kind = Token::Kind::Number;
            t.text = s.mid(start, i - start);
            t.number = t.text.toDouble();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // A quote inside is written twice.
            ++i;
            // Either quote sign may open a text and the same one must close it; the other kind is
            // an ordinary character inside. 'it''s' gives it's, and so does "it's". A missing end
            // is reported at the opening quote.
            bool closed = false;
            while (i < n) {
                if (s.at(i) == c) {
                    if (i + 1 < n && s.at(i + 1) == c) {
                        t.text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.text += s.at(i++);
            }
            if (!closed)
                throw ExpressionError(t.column, QStringLiteral("a text without its closing quote"));
            t.kind = Token::Kind::Text;
        } else if (c == QLatin1Char('@')) {
            ++i;
            const int start = i;
            // The name ends at the first character that is no letter, digit or underscore, so a
            // formula name with a blank cannot be written here.
            while (i < n && isNameChar(s.at(i)))
                ++i;
            if (i == start)
                throw ExpressionError(t.column, QStringLiteral("a formula name is missing after '@'"));
            t.kind = Token::Kind::Formula;
            t.text = s.mid(start, i - start);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < n && isNameChar(s.at(i)))
                ++i;
            // TABLE.FIELD becomes a single token, with one dot and no blanks around it. In "T.A.B"
            // the second dot is left over and refused as unexpected.
            if (i + 1 < n && s.at(i) == QLatin1Char('.') && isNameChar(s.at(i + 1))) {
                ++i;
                while (i < n && isNameChar(s.at(i)))
                    ++i;
            }
            t.kind = Token::Kind::Name;
            t.text = s.mid(start, i - start);
        } else {
            static const QStringList twoChar{QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                             QStringLiteral("!=")};
            // Pairs are tried before single characters, otherwise "<=" would be read as "<" and
            // then "=". At the end of the text mid returns one character, which matches no pair.
            const QString two = s.mid(i, 2);
            t.kind = Token::Kind::Symbol;
            if (twoChar.contains(two)) {
                t.text = two;
                i += 2;
            } else if (QStringLiteral("+-*/&=<>(),").contains(c)) {
                t.text = c;
                ++i;
            } else {
                throw ExpressionError(t.column, QStringLiteral("unexpected '%1'").arg(c));
            }
        }
        tokens.push_back(t);
    }
}

// What the parser needs to know of a function: its code and the smallest and largest number of
// values it takes.
struct FunctionInfo {
    Node::Fn fn;
    int minArgs;
    int maxArgs;
};

// Keys are in lower case and the parser looks names up in lower case, so case does not matter in a
// formula. A new function needs an entry here, a code in Fn and a branch in call().
const QHash<QString, FunctionInfo>& functions() {
    static const QHash<QString, FunctionInfo> table{
        {QStringLiteral("left"), {Node::Fn::Left, 2, 2}},     {QStringLiteral("right"), {Node::Fn::Right, 2, 2}},
        {QStringLiteral("mid"), {Node::Fn::Mid, 2, 3}},       {QStringLiteral("trim"), {Node::Fn::Trim, 1, 1}},
        {QStringLiteral("upper"), {Node::Fn::Upper, 1, 1}},   {QStringLiteral("lower"), {Node::Fn::Lower, 1, 1}},
        {QStringLiteral("length"), {Node::Fn::Length, 1, 1}}, {QStringLiteral("int"), {Node::Fn::Int, 1, 1}},
        {QStringLiteral("round"), {Node::Fn::Round, 1, 2}},   {QStringLiteral("val"), {Node::Fn::Val, 1, 1}},
        {QStringLiteral("empty"), {Node::Fn::Empty, 1, 1}},   {QStringLiteral("format"), {Node::Fn::Format, 2, 2}},
    };
    return table;
}

// Totals are kept apart from functions because they are computed by the context over rows and may
// not be nested.
const QHash<QString, ExpressionContext::Aggregate>& aggregates() {
    static const QHash<QString, ExpressionContext::Aggregate> table{
        {QStringLiteral("count"), ExpressionContext::Aggregate::Count},
        {QStringLiteral("sum"), ExpressionContext::Aggregate::Sum},
        {QStringLiteral("min"), ExpressionContext::Aggregate::Min},
        {QStringLiteral("max"), ExpressionContext::Aggregate::Max},
    };
    return table;
}

// Words that stand for a value without parentheses; each maps to the placeholder kind handed to
// the context.
const QHash<QString, Placeholder::Kind>& builtins() {
    static const QHash<QString, Placeholder::Kind> table{
        {QStringLiteral("pagenumber"), Placeholder::Kind::PageNumber},
        {QStringLiteral("pagecount"), Placeholder::Kind::PageCount},
        {QStringLiteral("printdate"), Placeholder::Kind::PrintDate},
        {QStringLiteral("printtime"), Placeholder::Kind::PrintTime},
        {QStringLiteral("title"), Placeholder::Kind::Title},
    };
    return table;
}

// Expects lower case. These words cannot stand as a value, apart from the ones primary() handles
// before it asks here.
bool isKeyword(const QString& lower) {
    static const QStringList words{QStringLiteral("if"),  QStringLiteral("then"),  QStringLiteral("else"),
                                   QStringLiteral("and"), QStringLiteral("or"),    QStringLiteral("not"),
                                   QStringLiteral("mod"), QStringLiteral("true"),  QStringLiteral("false"),
                                   QStringLiteral("null")};
    return words.contains(lower);
}

std::unique_ptr<Node> makeNode(Node::Kind kind) {
    auto node = std::make_unique<Node>();
    node->kind = kind;
    return node;
}

} // namespace

// Recursive descent, lowest precedence first:
//   expr    := 'if' expr 'then' expr ['else' expr] | or
//   or      := and {'or' and}
//   and     := not {'and' not}
//   not     := 'not' not | compare
//   compare := concat [('=' | '<>' | '!=' | '<' | '<=' | '>' | '>=') concat]
//   concat  := sum {'&' sum}
//   sum     := product {('+' | '-') product}
//   product := unary {('*' | '/' | 'mod') unary}
//   unary   := '-' unary | primary
//   primary := 'if' expr 'then' expr ['else' expr] | number | text | true | false | null | TABLE.FIELD | @formula | built-in
//            | name '(' [expr {',' expr}] ')' | '(' expr ')'
namespace {

// The result of a parse: the tree and the placeholders found on the way.
struct Parsed {
    std::unique_ptr<Node> root;
    std::unique_ptr<QList<Placeholder>> refs;
};

// Each method reads one grammar level, leaves the position behind what it used and returns the
// subtree. The position just moves forward, so a parser object serves for one run.
class ExpressionParser {
public:
    explicit ExpressionParser(const QString& text) : m_tokens(tokenize(text)) {}

    Parsed run() {
        Parsed out;
        out.refs = std::make_unique<QList<Placeholder>>();
        // The list lives on the heap, so this pointer stays valid while the methods below append
        // to it.
        m_refs = out.refs.get();
        if (peek().kind == Token::Kind::End)
            throw ExpressionError(peek().column, QStringLiteral("the expression is empty"));
        out.root = expression();
        // A complete expression with something behind it is refused: "1 2" fails at the 2.
        if (peek().kind != Token::Kind::End)
            throw ExpressionError(peek().column, QStringLiteral("unexpected %1 after the end of the expression").arg(described(peek())));
        return out;
    }

private:
    const Token& peek() const { return m_tokens.at(m_pos); }
    // The End token is taken in primary() alone, which throws at once, so the position does not
    // run past the list.
    Token take() { return m_tokens.at(m_pos++); }
    bool isWord(const char* word) const {
        return peek().kind == Token::Kind::Name && peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char* symbol) const {
        return peek().kind == Token::Kind::Symbol && peek().text == QLatin1String(symbol);
    }
    // Numbers, names and symbols are shown in quotes as they were written.
    QString described(const Token& t) const {
        switch (t.kind) {
        case Token::Kind::End: return QStringLiteral("the end");
        case Token::Kind::Text: return QStringLiteral("a text");
        case Token::Kind::Formula: return QStringLiteral("'@") + t.text + QLatin1Char('\'');
        default: return QLatin1Char('\'') + t.text + QLatin1Char('\'');
        }
    }
    void expectWord(const char* word, const char* after) {
        if (!isWord(word))
            throw ExpressionError(peek().column, QStringLiteral("expected '%1' after %2, found %3")
                                                     .arg(QLatin1String(word), QLatin1String(after), described(peek())));
        take();
    }
    void expectSymbol(const char* symbol) {
        if (!isSymbol(symbol))
            throw ExpressionError(peek().column,
                                  QStringLiteral("expected '%1', found %2").arg(QLatin1String(symbol), described(peek())));
        take();
    }

    // The operator matters for Kind::Binary alone; And and Or leave it at its default, which is
    // not read.
    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> a, std::unique_ptr<Node> b,
                                 Node::Op op = Node::Op::Add) {
        auto node = makeNode(kind);
        node->op = op;
        node->args.push_back(std::move(a));
        node->args.push_back(std::move(b));
        return node;
    }

    // The entry for a whole expression, also used for parentheses, function values and the parts
    // of an 'if'.
    std::unique_ptr<Node> expression() {
        if (!isWord("if"))
            return orExpr();
        take();
        return ifExpr();
    }
    // After 'if'; also a value inside other expressions: "count() & if count() = 1 then ...".
    std::unique_ptr<Node> ifExpr() {
        // The caller has already taken the word 'if'.
        auto node = makeNode(Node::Kind::If);
        node->args.push_back(expression());
        expectWord("then", "the condition");
        node->args.push_back(expression());
        // An 'else' belongs to the nearest open 'if', since the inner one sees it first. Its value
        // reaches as far as an expression can: in "if c then 1 else 2 + 3" the other value is 2 +
        // 3.
        if (isWord("else")) {
            take();
            node->args.push_back(expression());
        }
        return node;
    }
    std::unique_ptr<Node> orExpr() {
        auto node = andExpr();
        // The loop makes the tree lean to the left; a or b or c is (a or b) or c.
        while (isWord("or")) {
            take();
            node = binary(Node::Kind::Or, std::move(node), andExpr());
        }
        return node;
    }
    std::unique_ptr<Node> andExpr() {
        auto node = notExpr();
        while (isWord("and")) {
            take();
            node = binary(Node::Kind::And, std::move(node), notExpr());
        }
        return node;
    }
    // Binds more loosely than a comparison: "not T.A = 1" negates the result of T.A = 1. Calling
    // itself allows repeated 'not'.
    std::unique_ptr<Node> notExpr() {
        if (!isWord("not"))
            return compare();
        take();
        auto node = makeNode(Node::Kind::Not);
        node->args.push_back(notExpr());
        return node;
    }
    std::unique_ptr<Node> compare() {
        auto node = concat();
        static const QHash<QString, Node::Op> ops{
            {QStringLiteral("="), Node::Op::Eq},  {QStringLiteral("<>"), Node::Op::Ne}, {QStringLiteral("!="), Node::Op::Ne},
            {QStringLiteral("<"), Node::Op::Lt},  {QStringLiteral("<="), Node::Op::Le}, {QStringLiteral(">"), Node::Op::Gt},
            {QStringLiteral(">="), Node::Op::Ge},
        };
        // At most one comparison is taken at this level.
        if (peek().kind == Token::Kind::Symbol && ops.contains(peek().text)) {
            const Node::Op op = ops.value(take().text);
            node = binary(Node::Kind::Binary, std::move(node), concat(), op);
            // "1 < 2 < 3" would otherwise compare a truth value with 3, so it is refused with a
            // hint.
            if (peek().kind == Token::Kind::Symbol && ops.contains(peek().text))
                throw ExpressionError(peek().column, QStringLiteral("comparisons do not chain; join them with 'and'"));
        }
        return node;
    }
    // Joining binds more loosely than adding: "A" & 1 + 2 joins "A" with the sum 3.
    std::unique_ptr<Node> concat() {
        auto node = sum();
        while (isSymbol("&")) {
            take();
            node = binary(Node::Kind::Binary, std::move(node), sum(), Node::Op::Concat);
        }
        return node;
    }
    std::unique_ptr<Node> sum() {
        auto node = product();
        // Grouping from the left matters for minus: 10 - 4 - 3 is (10 - 4) - 3 = 3, not 9.
        while (isSymbol("+") || isSymbol("-")) {
            const Node::Op op = take().text == QLatin1String("+") ? Node::Op::Add : Node::Op::Sub;
            node = binary(Node::Kind::Binary, std::move(node), product(), op);
        }
        return node;
    }
    std::unique_ptr<Node> product() {
        auto node = unary();
        while (isSymbol("*") || isSymbol("/") || isWord("mod")) {
            const QString t = take().text;
            // The loop condition admits three tokens, so what is neither '*' nor '/' must be
            // 'mod', in whatever case it was written.
            const Node::Op op = t == QLatin1String("*") ? Node::Op::Mul : (t == QLatin1String("/") ? Node::Op::Div : Node::Op::Mod);
            node = binary(Node::Kind::Binary, std::move(node), unary(), op);
        }
        return node;
    }
    // The sign binds tighter than '*': -2 * 3 is (-2) * 3. It may follow an operator, as in 2 *
    // -3.
    std::unique_ptr<Node> unary() {
        if (!isSymbol("-"))
            return primary();
        take();
        auto node = makeNode(Node::Kind::Negate);
        node->args.push_back(unary());
        return node;
    }

    // Takes its token before looking at it, so errors use the column of that token and not of the
    // next one.
    std::unique_ptr<Node> primary() {
        const Token t = take();
        switch (t.kind) {
        case Token::Kind::Number: {
            auto node = makeNode(Node::Kind::Literal);
            // Numbers are stored as double, whole ones too.
            node->value = t.number;
            return node;
        }
        case Token::Kind::Text: {
            auto node = makeNode(Node::Kind::Literal);
            node->value = t.text;
            return node;
        }
        case Token::Kind::Formula: {
            auto node = makeNode(Node::Kind::Formula);
            node->name = t.text;
            // Noted at each use, so a formula named twice appears twice in the references.
            Placeholder p;
            p.kind = Placeholder::Kind::Formula;
            p.formula = t.text;
            m_refs->append(p);
            return node;
        }
        case Token::Kind::Symbol:
            if (t.text == QLatin1String("(")) {
                // Parentheses leave no node behind; the shape of the tree already holds the
                // grouping.
                auto node = expression();
                expectSymbol(")");
                return node;
            }
            throw ExpressionError(t.column, QStringLiteral("expected a value, found '%1'").arg(t.text));
        case Token::Kind::End:
            throw ExpressionError(t.column, QStringLiteral("expected a value, found the end"));
        case Token::Kind::Name:
            break;
        }
        const QString lower = t.text.toLower();
        // Tested before keywords and functions, since a name with a dot can be nothing but a
        // field. Its case is kept as written.
        if (t.text.contains(QLatin1Char('.'))) {
            auto node = makeNode(Node::Kind::Field);
            node->field.table = t.text.section(QLatin1Char('.'), 0, 0);
            node->field.field = t.text.section(QLatin1Char('.'), 1);
            Placeholder p;
            p.kind = Placeholder::Kind::Field;
            p.field = node->field;
            m_refs->append(p);
            return node;
        }
        if (lower == QLatin1String("true") || lower == QLatin1String("false") || lower == QLatin1String("null")) {
            auto node = makeNode(Node::Kind::Literal);
            // For 'null' the value stays an invalid QVariant, which evaluation treats as Null.
            if (lower != QLatin1String("null"))
                node->value = lower == QLatin1String("true");
            return node;
        }
        // Reached when 'if' stands inside another expression, as after '&' or '+'.
        if (lower == QLatin1String("if"))
            return ifExpr();
        if (isKeyword(lower))
            throw ExpressionError(t.column, QStringLiteral("expected a value, found '%1'").arg(t.text));
        // With a parenthesis behind it the word is looked up as a function instead, so title(...)
        // ends as an unknown function.
        if (builtins().contains(lower) && !isSymbol("(")) {
            auto node = makeNode(Node::Kind::Builtin);
            node->builtin = int(builtins().value(lower));
            Placeholder p;
            p.kind = builtins().value(lower);
            m_refs->append(p);
            return node;
        }
        if (!isSymbol("(")) {
            throw ExpressionError(t.column, QStringLiteral("unknown name '%1' (a field is written TABLE.FIELD, a formula @name)")
                                                .arg(t.text));
        }
        // The name is checked before its values are parsed, so an unknown function is reported
        // ahead of mistakes inside its parentheses.
        const bool isAggregate = aggregates().contains(lower);
        if (!isAggregate && !functions().contains(lower))
            throw ExpressionError(t.column, QStringLiteral("unknown function '%1'").arg(t.text));
        take(); // (
        if (isAggregate && m_inAggregate)
            throw ExpressionError(t.column, QStringLiteral("'%1' cannot be used inside another total").arg(t.text));
        // Stays set through nested function calls, so sum(round(count())) is refused as well. As a
        // total inside a total throws, the one that set the flag is the one that clears it below.
        m_inAggregate = m_inAggregate || isAggregate;
        std::vector<std::unique_ptr<Node>> args;
        // Start column of each value, so that a bad format can be reported where it stands.
        std::vector<int> columns;
        // An empty pair of parentheses is accepted here; the counts below decide whether the name
        // allows it. After a comma a value must follow.
        if (!isSymbol(")")) {
            while (true) {
                columns.push_back(peek().column);
                args.push_back(expression());
                if (!isSymbol(","))
                    break;
                take();
            }
        }
        expectSymbol(")");
        if (isAggregate) {
            m_inAggregate = false;
            auto node = makeNode(Node::Kind::Aggregate);
            node->aggregate = aggregates().value(lower);
            // Only count may go without a value; the other totals need exactly one.
            const bool countAll = node->aggregate == ExpressionContext::Aggregate::Count && args.empty();
            if (!countAll && args.size() != 1)
                throw ExpressionError(t.column, QStringLiteral("'%1' takes one value").arg(lower));
            node->args = std::move(args);
            return node;
        }
        const FunctionInfo info = functions().value(lower);
        const int count = int(args.size());
        // The tree therefore holds calls with a fitting number of values, and call() can read them
        // without checking.
        if (count < info.minArgs || count > info.maxArgs) {
            const QString what = info.minArgs == info.maxArgs
                                     ? QStringLiteral("%1 value%2").arg(info.minArgs).arg(info.minArgs == 1 ? "" : "s")
                                     : QStringLiteral("%1 or %2 values").arg(info.minArgs).arg(info.maxArgs);
            throw ExpressionError(t.column, QStringLiteral("'%1' takes %2").arg(lower, what));
        }
        auto node = makeNode(Node::Kind::Call);
        node->fn = info.fn;
        if (info.fn == Node::Fn::Format) {
            // The format must be a fixed text because it is parsed once here and not again for
            // each evaluation. This reference points into args and is used before args moves into
            // the node.
            const Node& spec = *args.at(1);
            if (spec.kind != Node::Kind::Literal || spec.value.typeId() != QMetaType::QString)
                throw ExpressionError(columns.at(1), QStringLiteral("format takes its format as a quoted text"));
            try {
                // Several formats may be given in one text, parted by '|'; their order is kept.
                for (const QString& part : spec.value.toString().split(QLatin1Char('|')))
                    node->formats.append(parseFormat(part));
            } catch (const kvr::Error& e) {
                // An error from the format parser is thrown again with the column of the format
                // text.
                throw ExpressionError(columns.at(1), e.description());
            }
        }
        node->args = std::move(args);
        return node;
    }

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    // Not owned; points into the result that run() is filling.
    QList<Placeholder>* m_refs = nullptr;
    // True while the values of a total are being parsed.
    bool m_inAggregate = false;
};

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// A number the value holds, also from text such as "100" or "12.5"; Booleans as 1 and 0.
std::optional<double> number(const QVariant& v) {
    if (isNull(v))
        return std::nullopt;
    // Booleans are listed apart from the number types so that they can take part in sums.
    if (isNumberType(v.typeId()) || v.typeId() == QMetaType::Bool)
        return v.toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        // Blanks around the number are ignored, but the whole rest must be a number with a decimal
        // point. Texts that read as infinity or not-a-number are refused by the finite test.
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

QString text(const QVariant& v) { return valueText(v); }

// Keeps overflow out of later steps: a result that is infinite or not a number becomes Null.
QVariant numberOrNull(double d) { return std::isfinite(d) ? QVariant(d) : QVariant(); }

// Below 0, 0 or above 0; empty when the two cannot be ordered (one of them is Null).
std::optional<int> compare(const QVariant& a, const QVariant& b) {
    // An empty text counts as Null here. Two such values are equal; one beside a real value cannot
    // be ordered.
    const bool aNull = isNull(a) || (a.typeId() == QMetaType::QString && a.toString().isEmpty());
    const bool bNull = isNull(b) || (b.typeId() == QMetaType::QString && b.toString().isEmpty());
    if (aNull || bNull)
        return aNull && bNull ? std::optional<int>(0) : std::nullopt;
    const bool aText = a.typeId() == QMetaType::QString, bText = b.typeId() == QMetaType::QString;
    // Two texts are compared as texts even when both hold numbers: "10" comes before "9", while
    // the number 10 is above the text "9".
    if (!(aText && bText)) {
        // A number and a text that holds a number compare as numbers, a date and a date text as dates.
        const auto x = number(a), y = number(b);
        // When just one side is a number, the comparison goes on to dates and finally to text.
        if (x && y)
            return *x < *y ? -1 : (*x > *y ? 1 : 0);
        const bool aDate = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime;
        const bool bDate = b.typeId() == QMetaType::QDate || b.typeId() == QMetaType::QDateTime;
        // One side must be of a date type; two date texts are compared as plain texts.
        if (aDate || bDate) {
            const auto p = valueDate(a), q = valueDate(b);
            if (p && q)
                return *p < *q ? -1 : (*p > *q ? 1 : 0);
        }
    }
    // The last resort for mixed types and the normal way for two texts, without regard to case.
    // The result is brought down to -1, 0 or 1.
    const int c = QString::compare(text(a), text(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Declared early because call() and eval() use each other.
QVariant eval(const Node& node, const ExpressionContext& ctx);

// The order of the tests matters: joining and comparing accept values that are not numbers, so
// they are settled before the operands are converted.
QVariant arithmetic(Node::Op op, const QVariant& a, const QVariant& b) {
    if (op == Node::Op::Concat)
        return text(a) + text(b);
    // Relies on the order of the Op values. With one side Null, '=' and the four order tests are
    // false and '<>' is true, so Null < 5 and Null >= 5 are both false. With both Null, '=', '<='
    // and '>=' are true.
    if (op >= Node::Op::Eq) {
        const std::optional<int> c = compare(a, b);
        switch (op) {
        case Node::Op::Eq: return c && *c == 0;
        case Node::Op::Ne: return !(c && *c == 0);
        case Node::Op::Lt: return c && *c < 0;
        case Node::Op::Le: return c && *c <= 0;
        case Node::Op::Gt: return c && *c > 0;
        case Node::Op::Ge: return c && *c >= 0;
        default: break;
        }
    }
    const auto x = number(a), y = number(b);
    // A date plus or minus a number of days.
    if (!x && y && (op == Node::Op::Add || op == Node::Op::Sub)) {
        // The date must stand on the left and be of a date type; a text that looks like a date is
        // not taken. The cast drops the fraction, so adding 1.9 moves the date by one day.
        const auto d = a.typeId() == QMetaType::QDate || a.typeId() == QMetaType::QDateTime ? valueDate(a) : std::nullopt;
        if (d)
            return d->addDays(qint64(op == Node::Op::Add ? *y : -*y));
    }
    // Null or a text without a number on either side makes the whole result Null.
    if (!x || !y)
        return QVariant();
    switch (op) {
    case Node::Op::Add: return numberOrNull(*x + *y);
    case Node::Op::Sub: return numberOrNull(*x - *y);
    case Node::Op::Mul: return numberOrNull(*x * *y);
    // Division by zero gives Null, as does 'mod' by zero.
    case Node::Op::Div: return *y == 0 ? QVariant() : numberOrNull(*x / *y);
    // The result takes the sign of the left operand: -7 mod 3 is -1.
    case Node::Op::Mod: return *y == 0 ? QVariant() : numberOrNull(std::fmod(*x, *y));
    default: break;
    }
    return QVariant();
}

// Values are computed before the function is chosen, so no function can skip one of its values.
QVariant call(const Node& node, const ExpressionContext& ctx) {
    QList<QVariant> a;
    for (const auto& arg : node.args)
        a.append(eval(*arg, ctx));
    // Reads a value as a whole number, rounded down: 2.9 gives 2 and -0.5 gives -1. Without a
    // number the function that asked returns Null.
    auto count = [&](int i) -> std::optional<qint64> {
        const auto n = number(a.at(i));
        if (!n)
            return std::nullopt;
        return qint64(std::floor(*n));
    };
    switch (node.fn) {
    case Node::Fn::Left: {
        const auto n = count(1);
        // A negative length is raised to 0, because QString::left would return the whole text for
        // it.
        return n ? text(a.at(0)).left(qMax<qint64>(0, *n)) : QVariant();
    }
    case Node::Fn::Right: {
        const auto n = count(1);
        return n ? text(a.at(0)).right(qMax<qint64>(0, *n)) : QVariant();
    }
    case Node::Fn::Mid: {
        // Positions count from 1.
        const auto start = count(1);
        if (!start)
            return QVariant();
        const QString s = text(a.at(0));
        // mid("ABCDE", 2, 3) starts at index 1 and gives "BCD". A start below 1 counts as 1.
        const qint64 from = qMax<qint64>(1, *start) - 1;
        if (a.size() < 3)
            return s.mid(from);
        const auto len = count(2);
        // Here too a negative length gives an empty text; passed on as it is, it would mean the
        // rest of the text.
        return len ? s.mid(from, qMax<qint64>(0, *len)) : QVariant();
    }
    case Node::Fn::Trim: return text(a.at(0)).trimmed();
    case Node::Fn::Upper: return text(a.at(0)).toUpper();
    case Node::Fn::Lower: return text(a.at(0)).toLower();
    // Returned as double, like the number literals.
    case Node::Fn::Length: return double(text(a.at(0)).size());
    case Node::Fn::Int: {
        const auto n = number(a.at(0));
        // Rounds down, not towards zero: int(-1.5) is -2.
        return n ? QVariant(std::floor(*n)) : QVariant();
    }
    case Node::Fn::Round: {
        const auto n = number(a.at(0));
        if (!n)
            return QVariant();
        const auto places = a.size() > 1 ? count(1) : std::optional<qint64>(0);
        // Places outside 0 to 10 give Null; a missing second value means 0.
        if (!places || *places < 0 || *places > 10)
            return QVariant();
        const double scale = std::pow(10.0, double(*places));
        // round(12.34, 1) scales to 123.4, rounds to 123 and gives 12.3. Halves go away from zero,
        // so round(-2.5) is -3. A product too large for a double ends as Null.
        return numberOrNull(std::round(*n * scale) / scale);
    }
    case Node::Fn::Val: {
        // "12.5" gives 12.5 and "abc" gives Null.
        const auto n = number(a.at(0));
        return n ? QVariant(*n) : QVariant();
    }
    // A text of blanks counts as empty.
    case Node::Fn::Empty: return isNull(a.at(0)) || text(a.at(0)).trimmed().isEmpty();
    case Node::Fn::Format: return formatValue(a.at(0), node.formats);
    }
    return QVariant();
}

// Computes a node from the values of its operands. The tree is read only, so one tree can be
// evaluated for many contexts.
QVariant eval(const Node& node, const ExpressionContext& ctx) {
    switch (node.kind) {
    case Node::Kind::Literal: return node.value;
    case Node::Kind::Field: return ctx.field(node.field);
    case Node::Kind::Formula: return ctx.formula(node.name);
    case Node::Kind::Builtin: return ctx.builtin(node.builtin);
    case Node::Kind::Negate: {
        // The negative of something that is not a number is Null.
        const auto n = number(eval(*node.args.at(0), ctx));
        return n ? QVariant(-*n) : QVariant();
    }
    case Node::Kind::Not: return !Expression::truth(eval(*node.args.at(0), ctx));
    case Node::Kind::And:
        // The right side is evaluated only when the left is true. The result is a Boolean even
        // when an operand is Null, which counts as false.
        return Expression::truth(eval(*node.args.at(0), ctx)) && Expression::truth(eval(*node.args.at(1), ctx));
    case Node::Kind::Or:
        return Expression::truth(eval(*node.args.at(0), ctx)) || Expression::truth(eval(*node.args.at(1), ctx));
    case Node::Kind::If:
        // Only the chosen value is evaluated; without an 'else' a false condition gives Null.
        if (Expression::truth(eval(*node.args.at(0), ctx)))
            return eval(*node.args.at(1), ctx);
        return node.args.size() > 2 ? eval(*node.args.at(2), ctx) : QVariant();
    case Node::Kind::Binary: return arithmetic(node.op, eval(*node.args.at(0), ctx), eval(*node.args.at(1), ctx));
    case Node::Kind::Call: return call(node, ctx);
    case Node::Kind::Aggregate: {
        // The value of a total is not computed here but passed as a function, which the context
        // can call with a context for each row. For count() the function stays empty, and the
        // context must test for that.
        ExpressionContext::RowFunction argument;
        if (!node.args.empty()) {
            const Node* arg = node.args.front().get();
            // Holds a plain pointer into the tree, so the function may not be kept longer than the
            // expression lives.
            argument = [arg](const ExpressionContext& row) { return eval(*arg, row); };
        }
        return ctx.aggregate(node.aggregate, argument);
    }
    }
    return QVariant();
}

} // namespace

// Defined here, where Node is a complete type, as deleting the tree requires.
Expression::~Expression() = default;

// Throws ExpressionError for a faulty text, so a returned expression has a complete tree. It is
// handed out as const and can be shared.
std::shared_ptr<const Expression> Expression::parse(const QString& text) {
    Parsed parsed = ExpressionParser(text).run();
    auto expr = std::shared_ptr<Expression>(new Expression());
    expr->m_root = std::move(parsed.root);
    expr->m_refs = std::move(parsed.refs);
    return expr;
}

QVariant Expression::evaluate(const ExpressionContext& context) const { return eval(*m_root, context); }

// Listed in the order of the text, with repeats. The list belongs to the expression and lives as
// long as it does.
const QList<Placeholder>& Expression::references() const { return *m_refs; }

// Decides conditions and the operands of 'and', 'or' and 'not'.
bool Expression::truth(const QVariant& value) {
    if (isNull(value))
        return false;
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // Texts are kept out of the number test: the text "0" is true because it is not empty, while
    // the number 0 is false.
    if (const auto n = number(value); n && value.typeId() != QMetaType::QString)
        return *n != 0;
    // Texts and dates are true when their text form is not empty.
    return !valueText(value).isEmpty();
}

} // namespace kvr::report
