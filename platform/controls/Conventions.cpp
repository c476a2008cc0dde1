/*
 * Puts messages and short cut texts together by plain concatenation, tests captions for something
 * to read and hands out a fixed font list. No function keeps state or needs another called first.
 */
#include "platform/controls/Conventions.h"

#include <array>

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
    // An empty caption finds no character either, so it stays silent like one of blanks.
    return !decorative && caption.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

std::span<const std::string_view> FontStandIns()
{
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array<std::string_view, 7> families{
        "Microsoft Sans Serif", "Liberation Sans Narrow", "Arial Narrow", "Liberation Sans", "Arial", "Helvetica", "DejaVu Sans",
    };
    return families;
}
