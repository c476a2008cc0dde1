#include "platform/controls/ErrorReport.h"

#include "platform/controls/Text.h"

#include <QChar>
#include <QList>

std::string ApplicationTitle(std::string_view executablePath)
{
    const std::size_t slash = executablePath.rfind('/');
    std::string_view name = slash == std::string_view::npos ? executablePath : executablePath.substr(slash + 1);
    name = name.substr(0, name.find('.'));

    // Case mapping is Unicode's, so a Cyrillic name works as a Latin one, and the first
    // character is a whole code point, even beyond the BMP.
    const QString whole = ToQString(name);
    if (whole.isEmpty())
        return {};
    const char32_t first = QChar::toTitleCase(whole.toUcs4().front());
    const qsizetype firstUnits = QChar::requiresSurrogates(whole.toUcs4().front()) ? 2 : 1;
    return FromQString(QString::fromUcs4(&first, 1) + whole.sliced(firstUnits).toLower());
}

std::string WithFinalPeriod(std::string_view message)
{
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}
