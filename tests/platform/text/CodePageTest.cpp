/*
 * Checks the conversion of Qt text to single Windows-1252 bytes and back, and the comparison of
 * names without regard to case. One test goes both ways, one reads the whole upper half of the
 * byte range, and a table pins the replacements for characters the code page lacks.
 */
#include "platform/text/CodePage.h"

#include <gtest/gtest.h>

using kvr::codepage::fromWindows1252;
using kvr::codepage::sameNameIgnoringCase;
using kvr::codepage::toWindows1252;

namespace {

// Windows punctuation and the accented letters of Latin-1 travel both ways unchanged.
TEST(CodePage, HeldCharactersRoundTrip) {
    // The dash is at index 7 and the curly apostrophe at 10; checking their bytes pins the real
    // codes, where a round trip alone would pass with any reversible mapping.
    const QString text = QStringLiteral("Müller \u2013 O\u2019Brien \u201CFly\u201D \u20AC5 \u2026 \u0152uvre \u0161 é \u00FF");
    const QByteArray bytes = toWindows1252(text);
    ASSERT_EQ(bytes.size(), text.size());
    EXPECT_EQ(bytes.at(7), char(0x96));
    EXPECT_EQ(bytes.at(10), char(0x92));
    EXPECT_EQ(fromWindows1252(bytes), text);
}

TEST(CodePage, NoByteReadsAsAControlCharacter) {
    QByteArray all;
    for (int b = 0x80; b <= 0xFF; ++b) all.append(char(b));
    const QString text = fromWindows1252(all);
    ASSERT_EQ(text.size(), all.size());
    for (const QChar c : text)
        EXPECT_TRUE(c.unicode() >= 0xA0 || c == QLatin1Char('?')) << "a control character read from the file";
    // The array starts at 0x80, so byte 0x92 is at index 18. Byte 0x81 has no character in the
    // code page.
    EXPECT_EQ(text.at(0x92 - 0x80), QChar(0x2019));
    EXPECT_EQ(text.at(0x81 - 0x80), QLatin1Char('?'));
}

// What the code page cannot hold is written as a plain stand-in, one byte for each unit of text.
TEST(CodePage, CharactersOutsideTheCodePage) {
    const struct {
        QString text;
        // A hex escape takes in every hex digit after it, so a literal must be split between \xF3
        // and the d of "dz".
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("a\u2010b\u2212c\u2012d"), "a-b-c-d"},
        {QStringLiteral("\u201Bx\u201F\u2032"), "'x\"'"},
        {QStringLiteral("\u0141\u00F3d\u017A Dvo\u0159\u00E1k \u0151"), "L\xF3" "dz Dvor\xE1k o"},
        {QStringLiteral("\u01D8"), "\xFC"},
        {QStringLiteral("\uFF21\u2003"), "A "},
        {QStringLiteral("\u4E2D\u6587"), "??"},
        {QStringLiteral("\U0001F600x"), "??x"},
        {QStringLiteral("two\r\nlines\nand\ttab\x01"), "two  lines and\ttab "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toWindows1252(c.text), c.bytes) << c.text.toStdString();
        // The emoji is two UTF-16 units and so gives two question marks; \r\n likewise gives two
        // blanks.
        EXPECT_EQ(toWindows1252(c.text).size(), c.text.size()) << c.text.toStdString();
    }
}

// Case is folded beyond ASCII, but an accent still tells two names apart.
TEST(CodePage, NamesCompareIgnoringCaseInEveryAlphabet) {
    EXPECT_TRUE(sameNameIgnoringCase(u"Rücken", u"RÜCKEN"));
    EXPECT_TRUE(sameNameIgnoringCase(u"Éducatif", u"éducatif"));
    EXPECT_FALSE(sameNameIgnoringCase(u"Rucken", u"Rücken"));
}

} // namespace
