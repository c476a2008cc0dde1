#pragma once

// The one crossing between the program's texts and Qt's: UTF-8 std::string on our side,
// QString on Qt's. Ill-formed text on either side arrives on the other as U+FFFD, the
// replacement character: ill-formed UTF-8 in Qt, a lone UTF-16 surrogate in ours (Qt's own
// conversion would make it a "?", which reads as an ordinary character).

#include "platform/numeric/Utf8.h"

#include <QString>

#include <string>
#include <string_view>

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQString(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            Utf8::Append(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else {
            // A lone surrogate is no scalar value, and Append writes U+FFFD for it.
            Utf8::Append(out, unit);
        }
    }
    return out;
}
