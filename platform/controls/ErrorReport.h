#pragma once

// The texts of the error box, as pure functions of their inputs. The box itself is shown by
// TApplication::ShowException.

#include <string>
#include <string_view>

class Exception;

// The application's title, from the executable's path: the directory removed, the name cut at
// its first ".", the first character left as it is and the rest lower-cased.
//   "/usr/bin/operator-reliability" -> "operator-reliability"    "CALC.EXE" -> "Calc"
//   "My.Tool.tar.gz" -> "My"    "ПРОГРАММА" -> "Программа"    ".hidden" -> ""
// Directories are separated by "/"; a backend whose system writes "\" passes "/" instead.
std::string ApplicationTitle(std::string_view executablePath);

// The message with a final "." when it is not empty and its last byte, unsigned, is above "."
// (0x2E): "value" -> "value.", "done." -> "done.", "why!" -> "why!", "a " -> "a ", and a
// message ending in a letter beyond ASCII gets one, since every byte of its encoding is above.
std::string WithFinalPeriod(std::string_view message);

// What the error box says: the message's template, its own words before and after the text it
// quotes, with the final "." (WithFinalPeriod), in the language of those words; and the quoted
// text, the user's, in no language the message can name. A message that quotes nothing has all
// its words before.
//   EConvertError for "x" -> "en": "'" + "x" + "' is not a valid floating point value."
struct TErrorText {
    std::string language;
    std::string before;
    std::string quoted;
    std::string after;
    std::string Joined() const { return before + quoted + after; }
};
TErrorText ErrorText(const Exception& error);

// UTF-8 text in lower case by Unicode's one-to-one mapping of each code point, the same on
// every backend (LowerCaseTable.h): "ПРОГРАММА" -> "программа", "ÀB" -> "àb"; ill-formed UTF-8
// comes out as U+FFFD.
std::string LowerCase(std::string_view text);
