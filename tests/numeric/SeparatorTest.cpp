/*
 * Checks the separator's default and how a locale's symbol text becomes a separator: a single
 * well-formed UTF-8 character is taken, while empty, longer or malformed text falls back to the
 * point.
 */
#include "platform/numeric/Conversions.h"

#include <gtest/gtest.h>

namespace {

TEST(DecimalSeparator, IsAPointUntilSet)
{
    // Holds only while nothing earlier in the same process has left another separator set.
    EXPECT_EQ(DecimalSeparator(), U'.');
}

TEST(DecimalSeparator, TakesTheLocaleSymbolOnlyWhenItIsOneCharacter)
{
    struct Row {
        const char* name;
        const char* symbol;
        char32_t expected;
    };
    // ED 9F BF decodes to 0xD000 + 0x7C0 + 0x3F = U+D7FF; C0 AC would decode to 0x2C, the comma,
    // but spends two bytes where one suffices.
    const Row rows[] = {
        {"comma", ",", U','},
        {"point", ".", U'.'},
        {"Arabic decimal separator, two bytes", "\u066B", U'\u066B'},
        {"decimal separator key symbol, three bytes", "\u2396", U'\u2396'},
        {"not readable", "", U'.'},
        {"two characters", ",,", U'.'},
        {"a character and a space", ", ", U'.'},
        {"a lone continuation byte", "\x80", U'.'},
        {"a truncated sequence", "\xD9", U'.'},
        {"an encoded surrogate", "\xED\xA0\x80", U'.'},
        {"the last surrogate", "\xED\xBF\xBF", U'.'},
        {"the last character before the surrogates", "\xED\x9F\xBF", U'\uD7FF'},
        {"the first character after them", "\xEE\x80\x80", U'\uE000'},
        {"an overlong comma", "\xC0\xAC", U'.'},
    };
    for (const Row& row : rows)
        EXPECT_EQ(SeparatorFromLocaleSymbol(row.symbol), row.expected) << row.name;
}

} // namespace
