#include "platform/text/CodePage.h"

#include <array>

namespace kvr::codepage {

namespace {

// Characters of bytes 0x80 to 0x9F; 0 where the code page assigns none.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a character the code page holds; 0 when it holds none.
char byteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == c) return char(0x80 + i);
    return 0;
}

// Plain stand-ins that the decomposition of a character does not give.
char plainOf(char16_t c) {
    switch (c) {
    case 0x2010: case 0x2011: case 0x2012: case 0x2015: case 0x2043: case 0x2212: case 0xFE58: case 0xFE63:
    case 0xFF0D:
        return '-';
    case 0x201B: case 0x2032: case 0x2035: case 0x02B9: case 0x02BC: case 0x02BB: case 0xFF07:
        return '\'';
    case 0x201F: case 0x2033: case 0x2036: case 0x02BA: case 0x301D: case 0x301E: case 0xFF02:
        return '"';
    case 0x2000: case 0x2001: case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006: case 0x2007:
    case 0x2008: case 0x2009: case 0x200A: case 0x202F: case 0x205F: case 0x3000:
        return ' ';
    case 0x0141: return 'L';
    case 0x0142: return 'l';
    case 0x0110: return 'D';
    case 0x0111: return 'd';
    case 0x0126: return 'H';
    case 0x0127: return 'h';
    case 0x0131: return 'i';
    case 0x0166: return 'T';
    case 0x0167: return 't';
    default: return 0;
    }
}

// A letter with a mark the code page lacks becomes its base letter, or the nearest precomposed form
// the code page holds ("ǘ" as "ü").
char decomposedOf(char16_t c) {
    const QString parts = QString(QChar(c)).normalized(QString::NormalizationForm_KD);
    if (parts.isEmpty()) return 0;
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (parts.at(i).category() != QChar::Mark_NonSpacing) return 0;
    if (parts.size() > 1) {
        const QString near = parts.left(2).normalized(QString::NormalizationForm_C);
        if (near.size() == 1)
            if (const char b = byteOf(near.at(0).unicode())) return b;
    }
    return byteOf(parts.at(0).unicode());
}

} // namespace

QString fromWindows1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        if (b >= 0x80 && b <= 0x9F) c = kHigh[b - 0x80] ? kHigh[b - 0x80] : u'?';
        out[i] = QChar(c);
    }
    return text;
}

QByteArray toWindows1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        char b = 0;
        if (c < 0x20 && c != u'\t')
            b = ' '; // a line break inside a field, or another control character
        else if (c >= 0x80 && c <= 0x9F)
            b = char(c); // text once read byte for byte keeps its byte
        else if (!(b = byteOf(c)) && !(b = plainOf(c)) && !(b = decomposedOf(c)))
            b = '?';
        bytes[i] = b;
    }
    return bytes;
}

QString windows1252Text(QStringView text) { return fromWindows1252(toWindows1252(text)); }

QString firstUnheldCharacter(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            return text.mid(i, 2).toString();
        const QStringView one = text.mid(i, 1);
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || windows1252Text(one) != one) return one.toString();
    }
    return QString();
}

bool sameNameIgnoringCase(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace kvr::codepage
