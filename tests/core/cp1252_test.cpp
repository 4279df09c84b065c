// The conversion between the source's UTF-8 and the code page 1252 bytes of the record and the sheet.
#include "core/cp1252.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

// Checks that toUtf8 and toCp1252 undo each other for each of the 256 byte values, then pins
// chosen conversions in both directions, and last the loss: what has no byte, or is no valid
// UTF-8, comes back as question marks. The tests share no state, so their order does not matter.
TEST(Cp1252, EveryByteRoundTripsThroughItsOwnCharacter)
{
    std::set<std::string> characters;
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        // The count constructor keeps byte 0 as a string of length one; a C string would lose it.
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = toUtf8(byte);
        EXPECT_EQ(toCp1252(utf8), byte);
        characters.insert(utf8);
    }
    EXPECT_EQ(characters.size(), 256u);   // no two bytes share a character

    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // One string with all the bytes also shows that neighbouring characters of different UTF-8
    // length are split at the right places.
    EXPECT_EQ(toCp1252(toUtf8(all)), all);
}

TEST(Cp1252, ConvertsBothWays)
{
    struct Row {
        const char *name;
        std::string utf8;
        std::string cp1252;
    };
    // A hex escape takes in each hex digit that follows, so the literal is split after \xDF,
    // before the e of "enindex".
    const Row rows[] = {
        {"ascii", "Kaliber : 9mm -> 6L", "Kaliber : 9mm -> 6L"},
        {"umlauts and sharp s", "Verfügbarkeit Straßenindex Plätze", "Verf\xFCgbarkeit Stra\xDF" "enindex Pl\xE4tze"},
        {"euro sign", "€", "\x80"},
        {"typographic quotes and dash", "„x“ – …", "\x84x\x93 \x96 \x85"},
        {"Y with diaeresis", "Ÿ", "\x9F"},
        {"z with caron", "ž", "\x9E"},
        {"no-break space and y with diaeresis", "\u00A0ÿ", "\xA0\xFF"},
        {"unassigned bytes as C1 controls", "\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(toCp1252(row.utf8), row.cp1252);
        EXPECT_EQ(toUtf8(row.cp1252), row.utf8);
    }
    EXPECT_EQ("Rückstoß"_cp, "R\xFC" "cksto\xDF");
}

TEST(Cp1252, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks)
{
    struct Row {
        const char *name;
        std::string utf8;
        std::string cp1252;
    };
    // A valid character outside the code page costs one mark however many bytes it has, while in a
    // broken sequence each byte costs one: E2 82 before "(" gives two. That expected text is split
    // because two question marks and a parenthesis can be read as a trigraph.
    const Row rows[] = {
        {"CJK ideograph", "日", "?"},
        {"between known characters", "a日b", "a?b"},
        {"four-byte character", "\xF0\x9F\x98\x80", "?"},
        {"C1 control the code page replaces", "\u0080", "?"},
        {"Greek letter", "ο", "?"},
        {"stray continuation byte", "\x80", "?"},
        {"sequence cut at the end", "a\xC3", "a?"},
        {"sequence cut by an ascii byte", "\xE2\x82(", "?" "?("},
        {"overlong slash", "\xC0\xAF", "?" "?"},
        {"overlong three-byte form", "\xE0\x80\xAF", "???"},
        {"surrogate half", "\xED\xA0\x80", "???"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"invalid lead byte", "\xFF" "a", "?a"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Only this direction is checked, as a question mark cannot be turned back into what it
        // replaced.
        EXPECT_EQ(toCp1252(row.utf8), row.cp1252);
    }
}
