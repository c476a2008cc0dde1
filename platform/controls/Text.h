#pragma once

// The one crossing between the program's texts and Qt's: UTF-8 std::string on our side,
// QString on Qt's. Ill-formed UTF-8 arrives in Qt as U+FFFD, the replacement character.

#include <QString>

#include <string>
#include <string_view>

inline QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string FromQString(const QString& text) { return text.toStdString(); }
