#include "platform/controls/Conventions.h"

#include <algorithm>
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
    return "Не удалось открыть окно сохранения: " + std::string(reason);
}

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

bool IsAnnounced(bool decorative, std::string_view caption)
{
    return !decorative && caption.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

namespace {

// Clear of the cursor and of the rings on it, which reach 5 pixels to each side.
constexpr int ReadoutGap = 8;

// The box's left beside the cursor within [areaLeft, areaRight), or nothing where it fits on
// neither side.
std::optional<int> BesideCursor(int cursor, int boxWidth, int areaLeft, int areaRight)
{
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
    const int clampedTop = std::max(0, std::min(top, clientHeight - boxHeight));
    if (const std::optional<int> left = BesideCursor(cursor, boxWidth, 0, clientWidth))
        return {*left, clampedTop, boxWidth, boxHeight};
    const bool rightHasMore = clientWidth - (cursor + 1) >= cursor;
    return {rightHasMore ? std::max(0, clientWidth - boxWidth) : 0, clampedTop, boxWidth, boxHeight};
}

std::span<const std::string_view> FontStandIns()
{
    static constexpr std::array<std::string_view, 7> families{
        "Microsoft Sans Serif", "Liberation Sans Narrow", "Arial Narrow", "Liberation Sans", "Arial", "Helvetica", "DejaVu Sans",
    };
    return families;
}
