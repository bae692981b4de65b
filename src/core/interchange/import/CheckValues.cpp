/*
 * Computes the check characters of PX2 and OV3 lines, compares them with the columns that hold
 * them, and turns an OV3 line into its scrambled copy and back. Both directions share one
 * character rotation whose shift depends on column and key alone, so running it with the opposite
 * sign restores the text. The leading digit of a scrambled line tells the reader which table key
 * to use.
 */
#include "core/interchange/import/CheckValues.h"

namespace kvr::interchange {

namespace {

QString twoDigits(int v) {
    // Units come first and anything above the tens is dropped, so 273 gives "37".
    const int units = v % 10;
    const int tens = (v / 10) % 10;
    return QString(QChar(u'0' + units)) + QChar(u'0' + tens);
}

int codeAt(const QString& line, int column) { // 1-based; a missing column counts as a blank
    return column <= line.size() ? line.at(column - 1).unicode() : 32;
}

// Scrambling: blocks of 8 columns; each block's key follows from the key value and the block's
// place; every printable character (32-126) is rotated within the printable range.
constexpr int kBlock = 8;
constexpr int kPrintable = 95;

int blockKey(qint32 keyValue, int block) {
    // Unsigned arithmetic makes overflow wrap in a defined way; the result is 0 to 94.
    quint32 k = static_cast<quint32>(keyValue) ^ (0x9E3779B9u * static_cast<quint32>(block + 1));
    k ^= k >> 13;
    k *= 0x85EBCA6Bu;
    k ^= k >> 16;
    return static_cast<int>(k % kPrintable);
}

QChar rotate(QChar c, int shift) {
    const int code = c.unicode();
    if (code < 32 || code > 126) return c; // only printable characters are moved
    // The remainder of a negative number is negative in C++, hence the added 95 and second
    // remainder: a blank shifted by -10 becomes code 117, "u".
    return QChar(32 + ((code - 32 + shift) % kPrintable + kPrintable) % kPrintable);
}

QString transform(const QString& text, qint32 keyValue, int direction) {
    QString out = text;
    for (int i = 0; i < out.size(); ++i) {
        const int shift = (blockKey(keyValue, i / kBlock) + (i % kBlock) * 7) % kPrintable;
        out[i] = rotate(out.at(i), direction * shift);
    }
    return out;
}

} // namespace

QString CheckValuePX2Line(const QString& line) {
    qint64 s = 0;
    for (int c = 1; c <= 156; ++c) s += codeAt(line, c);
    // An all-blank line sums to 156 * 32 = 4992, so v is 262 + 11 = 273 and the columns hold "37".
    return twoDigits(static_cast<int>(s / 19 + 11));
}

QString CheckValueOV3Line(const QString& line) {
    qint64 s = 0;
    for (int c = 1; c <= 128; ++c) s += static_cast<qint64>(codeAt(line, c)) * (c % 2 == 1 ? 1 : 2);
    return twoDigits(static_cast<int>(s / 21 + 5));
}

bool TestPX2Line(const QString& line) {
    return line.size() >= 160 && QStringView(line).mid(158, 2) == CheckValuePX2Line(line);
}

bool TestOV3Line(const QString& line) {
    return line.size() >= 130 && QStringView(line).mid(128, 2) == CheckValueOV3Line(line);
}

const std::array<qint32, 5>& RVOKeyTable() {
    static const std::array<qint32, 5> table{0x2F6B1C47, 0x51A3E90D, 0x13C07F25, 0x6E4D2B93, 0x3A95D061};
    return table;
}

// keyValue must be the table entry at keyPosition, because unscrambling finds the key from that
// digit alone.
QString ScrambleOV3Line(const QString& ov3Line, qint32 keyValue, int keyPosition) {
    const QString upper = ov3Line.leftJustified(128, QLatin1Char(' ')).left(128).toUpper();
    QString body = transform(upper.left(120), keyValue, 1) + upper.mid(120, 8);
    body += CheckValueOV3Line(body);
    return QString::number(keyPosition) + body;
}

bool UnscrambleRVOLine(const QString& rvoLine, QString& ov3Line) {
    const QString scrambled = rvoLine.leftJustified(131, QLatin1Char(' '));
    const QChar digit = scrambled.at(0);
    const auto& keys = RVOKeyTable();
    // A first character that is no digit chooses the first key; digits past the table choose none.
    const bool isDigit = digit >= QLatin1Char('0') && digit <= QLatin1Char('9');
    const int position = isDigit ? digit.unicode() - u'0' : 0;
    // "4" picks the last key; "7" fails here and leaves ov3Line untouched.
    if (position >= static_cast<int>(keys.size())) return false;
    const QString body = scrambled.mid(1, 128);
    QString line = transform(body.left(120), keys[position], -1) + body.mid(120, 8);
    line += CheckValueOV3Line(line);
    ov3Line = line;
    return true;
}

} // namespace kvr::interchange
