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

// The table the copy command writes for a spreadsheet, as it goes to a clipboard and comes back.
TEST(WithLineEnds, WritesEveryLineEndAsTheSystemsAndBack)
{
    struct Row {
        const char* name;
        const char* text;
        const char* lineEnd;
        const char* expected;
    };
    const Row rows[] = {
        {"the program's lines for Windows", "t\tU\n1\t0\n", "\r\n", "t\tU\r\n1\t0\r\n"},
        {"Windows' lines for the program", "t\tU\r\n1\t0\r\n", "\n", "t\tU\n1\t0\n"},
        {"lines ended both ways, for Windows", "a\r\nb\nc", "\r\n", "a\r\nb\r\nc"},
        {"a carriage return alone ends no line", "a\rb\r", "\n", "a\rb\r"},
        {"a carriage return before a line end", "a\r\r\n", "\n", "a\r\n"},
        {"nothing", "", "\r\n", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WithLineEnds(row.text, row.lineEnd), row.expected) << row.name;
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
    const Row rows[] = {
        {"a caption", false, "k=", true},
        {"an axis value before a calculation", false, "     ", false},
        {"one space, as after a clear", false, " ", false},
        {"white space of every kind", false, " \t\r\n", false},
        {"a value with spaces around it", false, " 2,5 ", true},
        {"nothing", false, "", false},
        {"an ornament", true, "______", false},
        // Only the ASCII white space is blank: a caption of no-break spaces is read out, on the
        // page as on the desktops.
        {"no-break spaces", false, "\u00A0\u00A0", true},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsAnnounced(row.decorative, row.caption), row.announced) << row.name;
}

// The chart of the main window at (242, 34), 401 x 201, in its 707 x 424 client area.
TEST(ReadoutBoxBounds, StandsBesideTheCursorInsideThePictureWhereItCan)
{
    constexpr TBounds picture{242, 34, 401, 201};
    struct Row {
        const char* name;
        int cursorX;
        int width;
        int height;
        TBounds expected;
    };
    const Row rows[] = {
        // 242 + 20 + 1 + 8 = 271.
        {"right of the cursor", 20, 200, 70, {271, 42, 200, 70}},
        // 271 + 200 = 471 is the last place it fits: 642 - 171 ... the picture ends at 643.
        {"right, as far as the picture's edge", 163, 200, 70, {414, 42, 200, 70}},
        // 242 + 164 + 9 + 200 = 615 ... one too many: 242 + 250 - 8 - 200 = 284.
        {"left of the cursor near the right edge", 250, 200, 70, {284, 42, 200, 70}},
        {"left at the picture's last column", 400, 200, 70, {434, 42, 200, 70}},
        // 300 wide fits on neither side of x = 100 in the picture, on its right in the window.
        {"wider than the picture allows", 100, 300, 70, {351, 42, 300, 70}},
        // Under the chart, which ends at y = 235, centred on the cursor at x = 442 where it can be.
        {"wider than either side of the window: under the chart", 200, 500, 70, {192, 243, 500, 70}},
        {"under the chart, as far right as the window lets it", 390, 650, 70, {57, 243, 650, 70}},
        // Taller than the picture below its top gap: the client area, still beside the cursor.
        {"taller than the picture", 20, 200, 300, {271, 42, 200, 300}},
        {"taller than the window below the gap", 20, 200, 400, {271, 24, 200, 400}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ReadoutBoxBounds(picture, row.cursorX, row.width, row.height, 707, 424), row.expected) << row.name;
}

// A phone's narrow window, 360 wide, the chart across it from x = 0 at y = 100: a box of 300 fits
// on neither side of a cursor in the middle, so it stands under the chart, or over it where the
// window ends below the chart; where neither has room, against the edge with more room.
TEST(ReadoutBoxBounds, StandsUnderOrOverThePictureOnANarrowScreen)
{
    constexpr TBounds picture{0, 100, 360, 180};
    EXPECT_EQ(ReadoutBoxBounds(picture, 180, 300, 80, 360, 700), (TBounds{30, 288, 300, 80}));
    EXPECT_EQ(ReadoutBoxBounds(picture, 180, 300, 80, 360, 300), (TBounds{30, 12, 300, 80}));
    EXPECT_EQ(ReadoutBoxBounds(picture, 170, 300, 95, 360, 290), (TBounds{60, 108, 300, 95}));
}

TEST(SaveFailedMessage, NamesTheFileAndTheReason)
{
    // The path appears whole, directories included, and no period follows the reason.
    EXPECT_EQ(SaveFailedMessage("/home/u/График.png", "Permission denied"),
              "Не удалось сохранить файл «/home/u/График.png»: Permission denied");
    EXPECT_EQ(SaveDialogFailedMessage("no memory"), "Не удалось открыть окно сохранения: no memory");
}

} // namespace
