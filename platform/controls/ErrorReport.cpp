#include "platform/controls/ErrorReport.h"

#include "platform/numeric/Utf8.h"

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
    Utf8::Decode(name, firstEnd);
    std::string title(name.substr(0, firstEnd));
    title += LowerCase(name.substr(firstEnd));
    return title;
}

std::string WithFinalPeriod(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}
