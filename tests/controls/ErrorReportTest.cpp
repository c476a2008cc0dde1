// The error box's texts and the lower-casing the title uses: pure functions, the same on every
// backend.

#include "platform/controls/ErrorReport.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Conventions.h"
#include "platform/numeric/Conversions.h"

#include <gtest/gtest.h>

namespace {

// The directories are dropped before the cut: "/opt/app.d/v1.2/Tool" must give "Tool", where the
// first dot of the whole path would leave "/opt/app". Lower-casing starts at the second character,
// not after the first letter, so "7ZIP.exe" gives "7zip".
TEST(ApplicationTitle, IsTheFileNameCutAtTheFirstDotAndLowerCasedAfterItsFirstCharacter)
{
    struct Row {
        const char* name;
        const char* path;
        const char* expected;
    };
    // The first character is a whole code point, not a byte: U+10400 takes four bytes in UTF-8 and
    // all are kept, while the second one becomes U+10428. An empty title is a valid result:
    // ".hidden" has nothing before its first dot.
    const Row rows[] = {
        {"the program", "operator-reliability", "operator-reliability"},
        {"an upper-case name with an extension", "CALC.EXE", "Calc"},
        {"a path with directories", "/usr/local/bin/operator-reliability", "operator-reliability"},
        {"a capital first letter stays", "/usr/bin/Operator-Reliability", "Operator-reliability"},
        {"directories with dots", "/opt/app.d/v1.2/Tool", "Tool"},
        {"a name with several dots", "Report.Final.tar.gz", "Report"},
        {"a lower-case first letter stays", "calc", "calc"},
        {"mixed case after the first letter", "mYApp", "myapp"},
        {"a first character without case", "7ZIP.exe", "7zip"},
        {"a digraph first stays as it is", "\u01C4ABC", "\u01C4abc"},
        {"a Cyrillic name", "/home/user/ПРОГРАММА.bin", "Программа"},
        {"a first letter beyond the BMP stays whole", "\U00010400\U00010400", "\U00010400\U00010428"},
        {"a name that starts with a dot", "/tmp/.hidden", ""},
        {"a path that ends in a slash", "/usr/bin/", ""},
        {"nothing", "", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ApplicationTitle(row.path), row.expected) << row.name;
}

// The last byte alone decides: above 0x2E, the full stop's own code, a "." is added; otherwise the
// text stays. So "Why?" gains one even after its question mark.
TEST(FinalPeriod, IsAddedAfterAByteAboveTheFullStop)
{
    struct Row {
        const char* name;
        const char* message;
        const char* expected;
    };
    // The bytes must compare unsigned: the last letter of "значение" ends in 0xB5, which is 181
    // unsigned but -75 as a signed char, and would then count as below 0x2E.
    const Row rows[] = {
        {"a letter", "Floating point overflow", "Floating point overflow."},
        {"an apostrophe, 0x27, is below", "'x'", "'x'"},
        {"the conversion message", "'' is not a valid floating point value", "'' is not a valid floating point value."},
        {"already a full stop", "Done.", "Done."},
        {"an exclamation mark, 0x21, is below", "Stop!", "Stop!"},
        {"a closing parenthesis, 0x29, is below", "(see above)", "(see above)"},
        {"a hyphen, 0x2D, is just below", "a-", "a-"},
        {"a slash, 0x2F, is just above", "a/", "a/."},
        {"a digit", "1E400", "1E400."},
        {"a question mark, 0x3F, is above", "Why?", "Why?."},
        {"a trailing space, 0x20, is below", "value ", "value "},
        {"a line break is below", "value\n", "value\n"},
        {"a Cyrillic letter: its last byte is above, unsigned", "значение", "значение."},
        {"a no-break space: its last byte 0xA0 is above", "5\u00A0", "5\u00A0."},
        {"empty stays empty", "", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WithFinalPeriod(row.message), row.expected) << row.name;
}

// One code point to one, by Unicode's mapping: runs of stride 1 and 2 at their ends, a capital
// whose full lower case is two code points, and what has no case or is no UTF-8.
TEST(LowerCase, MapsEachCodePointAsUnicodeDoes)
{
    struct Row {
        const char* name;
        const char* text;
        const char* expected;
    };
    // The literal "A\x80" "B" is in two pieces because a hex escape takes every hex digit after
    // it, and B is one. The lone byte becomes one U+FFFD, and the letters on both sides are still
    // lower-cased.
    const Row rows[] = {
        {"Latin capitals, first and last of their run", "AZ", "az"},
        {"around the run: @ and [ have no case", "@[", "@["},
        {"small letters and digits stay", "abc 123", "abc 123"},
        {"Latin-1: the multiplication sign between two runs stays", "\u00C0\u00D6\u00D7\u00D8\u00DE", "\u00E0\u00F6\u00D7\u00F8\u00FE"},
        {"alternating capitals of stride 2, first and last", "\u0100\u012E", "\u0101\u012F"},
        {"their small letters stay", "\u0101\u012F", "\u0101\u012F"},
        {"I with a dot above: the first of its two", "\u0130", "i"},
        {"Cyrillic, Ё outside the main run", "ПРОГРАММА Ё", "программа ё"},
        {"Greek capital sigma", "\u03A3", "\u03C3"},
        {"the Kelvin sign is a capital K", "\u212A", "k"},
        {"beyond the BMP: Deseret", "\U00010400", "\U00010428"},
        {"a stray continuation byte", "A\x80" "B", "a\uFFFDb"},
        {"nothing", "", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(LowerCase(row.text), row.expected) << row.name;
}

// The box's text as its template and the quoted text apart: the words in their language, the
// final "." with them, the quoted text as typed, whatever it holds.
TEST(ErrorText, HandsTheTemplateAndTheQuotedTextOverApart)
{
    // Takes the error from a conversion that really fails, so the rows check the parts StrToFloat
    // itself puts into it, not parts written by hand.
    const auto notANumber = [](std::string_view typed) -> EConvertError {
        try {
            StrToFloat(typed);
        } catch (const EConvertError& error) {
            // Returned by value, since the caught object is destroyed once the handler ends.
            return error;
        }
        // Reached only when StrToFloat returns without throwing. The failure is recorded without
        // stopping, and the empty error lets the other rows still be checked.
        ADD_FAILURE() << typed << " converted";
        return EConvertError("");
    };
    struct Row {
        const char* name;
        TErrorText text;
        TErrorText expected;
    };
    // With nothing typed, both quote marks move into the first text with the rest of the sentence.
    // Where the error ends with its quoted text, the "." goes into the last part, so "x" stays as
    // typed. The path in the Russian message is not split off, because that message is passed as
    // one string.
    const Row rows[] = {
        {"a typed text", ErrorText(notANumber("x")), {"en", "'", "x", "' is not a valid floating point value."}},
        {"a Russian one", ErrorText(notANumber("пять")), {"en", "'", "пять", "' is not a valid floating point value."}},
        {"markup", ErrorText(notANumber("<b>1</b>")), {"en", "'", "<b>1</b>", "' is not a valid floating point value."}},
        {"nothing typed", ErrorText(notANumber("")), {"en", "'' is not a valid floating point value.", "", ""}},
        {"no quoted text", ErrorText(EOverflow()), {"en", "Floating point overflow.", "", ""}},
        {"quoted at the end", ErrorText(Exception("Bad: ", "x", "")), {"en", "Bad: ", "x", "."}},
        {"a Russian message", ErrorText(EFileError(SaveFailedMessage("/tmp/a.png", "reason"))),
         {"ru", "Не удалось сохранить файл «/tmp/a.png»: reason.", "", ""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text.language, row.expected.language);
        EXPECT_EQ(row.text.before, row.expected.before);
        EXPECT_EQ(row.text.quoted, row.expected.quoted);
        EXPECT_EQ(row.text.after, row.expected.after);
    }
    EXPECT_EQ(ErrorText(notANumber("x")).Joined(), "'x' is not a valid floating point value.");
}

} // namespace
