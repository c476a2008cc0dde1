#include "platform/controls/ErrorReport.h"

#include "platform/controls/Text.h"


std::string ApplicationTitle(std::string_view executablePath)
{
    const std::size_t slash = executablePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    name = name.substr(0, name.find('.'));

    // The first character stays as it is, a whole code point even beyond the BMP; the rest is
    // lower-cased by Unicode's rules, so a Cyrillic name works as a Latin one.
    const QString whole = ToQString(name);
    if (whole.isEmpty())
        return {};
    const qsizetype firstUnits = whole.front().isHighSurrogate() && whole.size() > 1 ? 2 : 1;
    return FromQString(whole.first(firstUnits) + whole.sliced(firstUnits).toLower());
}

std::string WithFinalPeriod(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}
