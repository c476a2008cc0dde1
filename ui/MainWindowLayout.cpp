#include "ui/MainWindowLayout.h"

#include <array>

namespace {

using enum TControlKind;

constexpr TControlOptions Bold{.bold = true};
constexpr TControlOptions Wraps{.wordWrap = true};
constexpr TControlOptions WrapsTransparent{.wordWrap = true, .transparent = true};
// The fraction bar of the t axis's title is an ornament, which a screen reader does not read out.
constexpr TControlOptions FractionBar{.bold = true, .transparent = true, .decorative = true};
constexpr TControlOptions Lowered{.lowered = true};

// For a screen reader: the prompts name their boxes, the legend's explanations describe them, the
// chart says what it is (the curves it shows are described by the commands), and each axis
// value says where it stands.
constexpr TControlOptions PromptOf(std::string_view box) { return {.bold = true, .focusControl = box}; }
constexpr TControlOptions AxisValue(std::string_view where) { return {.selectable = true, .accessibleDescription = where}; }
constexpr TControlOptions Chart{.accessibleName = "График вероятности безошибочного управления"};
// A box is described by the legend's explanation of what it holds.
constexpr TControlOptions ExplainedBy(std::string_view legend) { return {.describedBy = legend}; }

// Later rows paint over earlier ones where they overlap: the underscores of Label31 are
// transparent, so the bold "t" of Label30 under them still shows as the fraction's numerator.
// The tick texts carry the decimal comma of the locale the window was drawn in; they are
// text, not numbers, and do not follow the user's locale.
constexpr std::array<TControlDescription, MainWindowControlCount> controls{{
    {Label, "Label1", {45, 157, 130, 26}, "Коэффициент квалификации оператора", WrapsTransparent},
    {Label, "Label2", {45, 192, 130, 39}, "Время, необходимое для внесения управляющего изменения", WrapsTransparent},
    {Label, "Label3", {45, 239, 81, 26}, "Время реакции человека", WrapsTransparent},
    {Image, "Image1", {242, 34, 401, 201}, "", Chart},
    {Label, "Label4", {235, 234, 6, 13}, "0"},
    {Label, "Label5", {226, 27, 15, 13}, "1,0"},
    {Label, "Label6", {227, 208, 15, 13}, "0,1"},
    {Label, "Label7", {227, 186, 15, 13}, "0,2"},
    {Label, "Label8", {226, 168, 15, 13}, "0,3"},
    {Label, "Label9", {226, 146, 15, 13}, "0,4"},
    {Label, "Label10", {226, 127, 15, 13}, "0,5"},
    {Label, "Label11", {226, 106, 15, 13}, "0,6"},
    {Label, "Label12", {226, 87, 15, 13}, "0,7"},
    {Label, "Label13", {227, 66, 15, 13}, "0,8"},
    {Label, "Label14", {227, 47, 15, 13}, "0,9"},
    {Label, "Label15", {47, 277, 81, 39}, "Вероятность безошибочного управления", Wraps},
    {Label, "Label16", {339, 240, 15, 13}, "     ", AxisValue("Значение t/(t1 + t2) при t = 25")},
    {Label, "Label17", {440, 240, 15, 13}, "     ", AxisValue("Значение t/(t1 + t2) при t = 50")},
    {Label, "Label18", {543, 240, 18, 13}, "      ", AxisValue("Значение t/(t1 + t2) при t = 75")},
    {Label, "Label19", {641, 240, 18, 13}, "      ", AxisValue("Значение t/(t1 + t2) при t = 100")},
    {Label, "Label21", {15, 24, 15, 13}, "k=", PromptOf("Edit1")},
    {Label, "Label22", {12, 51, 19, 13}, "t1=", PromptOf("Edit2")},
    {Label, "Label23", {12, 79, 19, 13}, "t2=", PromptOf("Edit3")},
    {Label, "Label25", {21, 157, 20, 13}, "k - ", Bold},
    {Bevel, "Bevel1", {10, 141, 177, 276}, "", Lowered},
    {Label, "Label24", {18, 192, 24, 13}, "t1 - ", Bold},
    {Label, "Label26", {18, 239, 24, 13}, "t2 - ", Bold},
    {Label, "Label27", {21, 278, 22, 13}, "U - ", Bold},
    {Label, "Label20", {248, 16, 10, 13}, "U", Bold},
    {Label, "Label28", {22, 333, 17, 13}, "t - ", Bold},
    {Label, "Label29", {48, 333, 80, 65}, "Время возникновения нежелательных отклонений в процессе", Wraps},
    {Label, "Label30", {662, 190, 5, 13}, "t", Bold},
    {Label, "Label31", {646, 192, 43, 13}, "______", FractionBar},
    {Label, "Label32", {650, 206, 38, 13}, "t1 + t2", Bold},
    {Edit, "Edit1", {32, 20, 121, 21}, "", ExplainedBy("Label1"), 0},
    {Edit, "Edit2", {32, 48, 121, 21}, "", ExplainedBy("Label2"), 1},
    {Edit, "Edit3", {32, 74, 121, 21}, "", ExplainedBy("Label3"), 2},
    {Button, "Button1", {32, 104, 121, 25}, "Рассчет", {}, 3, "Button1Click"},
    {Button, "Button2", {528, 328, 107, 25}, "Очистить", {}, 4, "Button2Click"},
    {Button, "Button3", {528, 376, 105, 25}, "Выход", {}, 5, "Button3Click"},
}};

} // namespace

// Drawn at 96 pixels per inch, where the font's 11 pixels are 8 points and a line of text is
// 13 pixels high: the heights of the labels below.
const TFormDescription MainWindowLayout{
    .caption = "Рассчет операционной способности системы",
    .left = 181,
    .top = 108,
    .clientWidth = 707,
    .clientHeight = 424,
    .fontFamily = "MS Sans Serif",
    .fontPixelSize = 11,
    .controls = controls,
};
