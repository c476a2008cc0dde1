/*
 * Pins down the wording users see or hear: shortcut labels, which captions are announced, and the
 * save error messages. Each test compares a function's result with a literal, so any change of
 * spacing, order or punctuation fails here.
 */
#include "platform/controls/Conventions.h"

#include <gtest/gtest.h>

namespace {

// Ctrl comes before Shift and the letter last, joined by plus signs without spaces.
TEST(ShortCutText, WritesTheModifiersAsAMenuDoes)
{
    struct Row {
        TShortCut shortCut;
        const char* expected;
    };
    const Row rows[] = {
        {{.letter = 'S', .control = true}, "Ctrl+S"},
        {{.letter = 'C', .control = true, .shift = true}, "Ctrl+Shift+C"},
        {{.letter = 'A', .shift = true}, "Shift+A"},
        {{.letter = 'Z'}, "Z"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ShortCutText(row.shortCut), row.expected);
}

// The axis values hold spaces until a calculation writes them; the fraction bar never speaks.
TEST(IsAnnounced, PassesOverOrnamentsAndBlankCaptions)
{
    struct Row {
        const char* name;
        bool decorative;
        const char* caption;
        bool announced;
    };
    // The ornament row has visible text, so only its flag can silence it; in the white-space rows
    // only the caption can.
    const Row rows[] = {
        {"a caption", false, "k=", true},
        {"an axis value before a calculation", false, "     ", false},
        {"one space, as after a clear", false, " ", false},
        {"white space of every kind", false, " \t\r\n", false},
        {"a value with spaces around it", false, " 2,5 ", true},
        {"nothing", false, "", false},
        {"an ornament", true, "______", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsAnnounced(row.decorative, row.caption), row.announced) << row.name;
}

TEST(SaveFailedMessage, NamesTheFileAndTheReason)
{
    // The path appears whole, directories included, and no period follows the reason.
    EXPECT_EQ(SaveFailedMessage("/home/u/График.png", "Permission denied"),
              "Не удалось сохранить файл «/home/u/График.png»: Permission denied");
    EXPECT_EQ(SaveDialogFailedMessage("no memory"), "Не удалось открыть окно сохранения: no memory");
}

} // namespace
