/*
 * Supplies toolkit-free answers to small display questions: message wording, line ends, where a
 * readout box goes, which file format a path means, and fallback fonts. Nothing here keeps state
 * between calls. ReadoutBoxBounds tries a list of positions in order of preference, using
 * BesideCursor for the first two. FormatOfPath and WithFormatExtension both go through
 * FormatOfExtension, so they agree on which extensions count as known.
 */
#include "platform/controls/Conventions.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <optional>

std::string SaveFailedMessage(std::string_view path, std::string_view reason)
{
    std::string message = "Не удалось сохранить файл «";
    message += path;
    message += "»: ";
    message += reason;
    return message;
}

std::string SaveDialogFailedMessage(std::string_view reason)
{
    // The view is copied into a string first because "+" does not join a literal and a
    // string_view.
    return "Не удалось открыть окно сохранения: " + std::string(reason);
}

std::string PrintFailedMessage(std::string_view reason) { return "Не удалось напечатать: " + std::string(reason); }

std::string ShortCutText(TShortCut shortCut)
{
    std::string text;
    if (shortCut.control)
        text += "Ctrl+";
    if (shortCut.shift)
        text += "Shift+";
    text += shortCut.letter;
    return text;
}

std::string WithLineEnds(std::string_view text, std::string_view lineEnd)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Dropping the "\r" leaves its "\n" to write the line end on the next turn, so "a\r\n"
        // with "\r\n" asked for stays as it is instead of becoming "a\r\r\n".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        if (text[i] == '\n')
            lines += lineEnd;
        else
            lines += text[i];
    }
    return lines;
}

bool IsAnnounced(bool decorative, std::string_view caption)
{
    // An empty caption also gives npos, so it is passed over like a blank one.
    return !decorative && caption.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

namespace {

// Clear of the cursor and of the rings on it, which reach 5 pixels to each side.
constexpr int ReadoutGap = 8;

// The box's left beside the cursor within [areaLeft, areaRight), or nothing where it fits on
// neither side.
std::optional<int> BesideCursor(int cursor, int boxWidth, int areaLeft, int areaRight)
{
    // The cursor's own column takes one pixel: with the cursor at 100 and a width of 50 the box
    // starts at 109 and needs areaRight to be at least 159. On the left it would start at 42.
    if (cursor + 1 + ReadoutGap + boxWidth <= areaRight)
        return cursor + 1 + ReadoutGap;
    if (cursor - ReadoutGap - boxWidth >= areaLeft)
        return cursor - ReadoutGap - boxWidth;
    return std::nullopt;
}

} // namespace

TBounds ReadoutBoxBounds(TBounds picture, int cursorX, int boxWidth, int boxHeight, int clientWidth, int clientHeight)
{
    const int cursor = picture.left + cursorX;
    const int top = picture.top + ReadoutGap;
    if (top + boxHeight <= picture.top + picture.height) {
        if (const std::optional<int> left = BesideCursor(cursor, boxWidth, picture.left, picture.left + picture.width))
            return {*left, top, boxWidth, boxHeight};
    }
    // The outer max wins when the box is taller than the client area: the top becomes 0 rather
    // than negative.
    const int clampedTop = std::max(0, std::min(top, clientHeight - boxHeight));
    if (const std::optional<int> left = BesideCursor(cursor, boxWidth, 0, clientWidth))
        return {*left, clampedTop, boxWidth, boxHeight};
    // Too wide for either side (a narrow screen): under the picture, or over it, where the points
    // on the cursor, which lie inside the picture, stay clear of it.
    const int left = std::max(0, std::min(cursor - boxWidth / 2, clientWidth - boxWidth));
    const int below = picture.top + picture.height + ReadoutGap;
    if (below + boxHeight <= clientHeight)
        return {left, below, boxWidth, boxHeight};
    const int above = picture.top - ReadoutGap - boxHeight;
    if (above >= 0)
        return {left, above, boxWidth, boxHeight};
    // Compares the free columns on each side of the cursor, a tie going right. With a client width
    // of 300, the cursor at 100 and a box 250 wide, 199 against 100 puts the left edge at 50.
    const bool rightHasMore = clientWidth - (cursor + 1) >= cursor;
    return {rightHasMore ? std::max(0, clientWidth - boxWidth) : 0, clampedTop, boxWidth, boxHeight};
}

int ReportScale(double screenScale)
{
    // Written as a negation so that NaN, which fails every comparison, also gives 1.
    if (!(screenScale >= 1))
        return 1;
    // The cap is applied before the cast, since converting a double beyond int's range is
    // undefined.
    return static_cast<int>(std::min(std::floor(screenScale + 0.5), 16.0));
}

namespace {

// The extension of the path's last name, after its last "."; nothing where there is none.
std::optional<std::string_view> ExtensionOf(std::string_view path)
{
    const std::size_t name = path.find_last_of("/\\");
    const std::size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a directory: "/v1.2/plot" has no extension.
    if (dot == std::string_view::npos || (name != std::string_view::npos && dot < name))
        return std::nullopt;
    return path.substr(dot + 1);
}

// Folds only A to Z, whatever the locale; bytes beyond ASCII must match exactly.
bool SameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The first matching format wins, so the order of `formats` decides between equal extensions.
std::optional<std::size_t> FormatOfExtension(std::string_view path, std::span<const TFileFormat> formats)
{
    const std::optional<std::string_view> extension = ExtensionOf(path);
    if (!extension)
        return std::nullopt;
    for (std::size_t i = 0; i < formats.size(); ++i)
        if (SameLetters(*extension, formats[i].extension))
            return i;
    return std::nullopt;
}

} // namespace

std::size_t FormatOfPath(std::string_view path, std::span<const TFileFormat> formats, std::size_t chosen)
{
    return FormatOfExtension(path, formats).value_or(chosen);
}

std::string WithFormatExtension(std::string_view path, std::span<const TFileFormat> formats, std::size_t format)
{
    std::string result(path);
    // Any known extension is kept, even one of a format other than `format`, which is used as an
    // index only when an extension is appended and must then be in range.
    if (!FormatOfExtension(path, formats))
        result.append(".").append(formats[format].extension);
    return result;
}

std::span<const std::string_view> FontStandIns()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array<std::string_view, 7> families{
        "Microsoft Sans Serif", "Liberation Sans Narrow", "Arial Narrow", "Liberation Sans", "Arial", "Helvetica", "DejaVu Sans",
    };
    return families;
}
