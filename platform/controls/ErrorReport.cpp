/*
 * Prepares the error box's texts: a title from the executable's path and an exception's message
 * split around the text it quotes. ApplicationTitle uses LowerCase, which maps one code point at a
 * time through LowerCaseOf's table search; ErrorText uses WithFinalPeriod before it splits.
 */
#include "platform/controls/ErrorReport.h"

#include "platform/controls/LowerCaseTable.h"
#include "platform/numeric/Exceptions.h"
#include "platform/numeric/Utf8.h"

#include <algorithm>

std::string ApplicationTitle(std::string_view executablePath)
{
    const std::size_t slash = executablePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    if (name.empty())
        return {};

    // The first character stays as it is, a whole code point even beyond the BMP; the rest is
    // lower-cased by Unicode's rules, so a Cyrillic name works as a Latin one.
    std::size_t firstEnd = 0;
    // Called only to move firstEnd past the first code point: 2 bytes for a Cyrillic letter.
    Utf8::Decode(name, firstEnd);
    std::string title(name.substr(0, firstEnd));
    title += LowerCase(name.substr(firstEnd));
    return title;
}

std::string WithFinalPeriod(std::string_view message)
{
    std::string text(message);
    // Where char is signed, bytes from 0x80 up would compare as negative and a Cyrillic ending
    // would get no period.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

TErrorText ErrorText(const Exception& error)
{
    // The period goes on at the end, so offsets into the message still hold in `text`. If the
    // quoted part ends the message, the period lands in `after`.
    const std::string text = WithFinalPeriod(error.Message());
    // Start and length are both clamped to the message, so substr cannot throw and the added
    // period is never counted as quoted.
    const std::size_t start = std::min(error.QuotedStart(), error.Message().size());
    const std::size_t length = error.QuotedLength() > 0 ? std::min(error.QuotedLength(), error.Message().size() - start) : 0;
    if (length == 0)
        return {error.Language(), text, {}, {}};
    return {error.Language(), text.substr(0, start), text.substr(start, length), text.substr(start + length)};
}

namespace {

char32_t LowerCaseOf(char32_t codePoint)
{
    // Finds the first run ending at or after the code point, which relies on the runs being sorted
    // by `last`.
    const auto run = std::lower_bound(LowerCaseRuns.begin(), LowerCaseRuns.end(), codePoint,
                                      [](const LowerCaseRun& r, char32_t c) { return r.last < c; });
    // The code point may fall in a gap before the run or between its strides: in a run with stride
    // 2, odd offsets stay unchanged.
    if (run == LowerCaseRuns.end() || codePoint < run->first || (codePoint - run->first) % run->stride != 0)
        return codePoint;
    return static_cast<char32_t>(static_cast<std::int32_t>(codePoint) + run->delta);
}

} // namespace

std::string LowerCase(std::string_view text)
{
    std::string lower;
    lower.reserve(text.size());
    // No increment here: Decode advances the position.
    for (std::size_t position = 0; position < text.size();) {
        const char32_t codePoint = Utf8::Decode(text, position);
        // Append writes U+FFFD for what did not decode.
        Utf8::Append(lower, codePoint == Utf8::Invalid ? codePoint : LowerCaseOf(codePoint));
    }
    return lower;
}
