#include "tools/driver/Protocol.h"

#include "platform/numeric/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>

namespace Driver {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendHexByte(std::string& out, unsigned char byte)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

} // namespace

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size())
            throw UsageError("a backslash at the end of the text");
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 's': out += ' '; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0)
                throw UsageError("\\x needs two hexadecimal digits");
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default:
            throw UsageError(std::string("unknown escape \\") + text[i]);
        }
    }
    return out;
}

std::string Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == ' ' && (i == 0 || i + 1 == text.size())) {
            out += "\\s";
            ++i;
        } else if (byte == '\\') {
            out += "\\\\";
            ++i;
        } else if (byte == '\t') {
            out += "\\t";
            ++i;
        } else if (byte == '\n') {
            out += "\\n";
            ++i;
        } else if (byte == '\r') {
            out += "\\r";
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendHexByte(out, byte);
            ++i;
        } else if (byte < 0x80) {
            out += text[i++];
        } else {
            std::size_t next = i;
            if (Utf8::Decode(text, next) == Utf8::Invalid) {
                AppendHexByte(out, byte);
                ++i;
            } else {
                out.append(text.substr(i, next - i));
                i = next;
            }
        }
    }
    return out;
}

std::string FormatDouble(double value)
{
    if (std::isnan(value))
        return "nan";
    std::array<char, 40> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                            std::chars_format::hex);
    std::string_view digits(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    if (error != std::errc{})
        throw UsageError("a double that cannot be written");
    if (std::isinf(value))
        return std::string(digits);
    std::string out;
    if (digits.front() == '-') {
        out += '-';
        digits.remove_prefix(1);
    }
    out += "0x";
    out += digits;
    return out;
}

double ParseDouble(std::string_view word)
{
    std::string_view rest = word;
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    auto format = std::chars_format::general;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        rest.remove_prefix(2);
        format = std::chars_format::hex;
    }
    // A second sign after the first is not a number.
    if (rest.empty() || rest.front() == '-' || rest.front() == '+')
        throw UsageError("not a double: " + std::string(word));
    double value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, format);
    if (error != std::errc{} || end != rest.data() + rest.size())
        throw UsageError("not a double: " + std::string(word));
    return negative ? -value : value;
}

void ExpectNoArguments(std::string_view command, std::string_view arguments)
{
    if (!arguments.empty())
        throw UsageError(std::string(command) + " takes no arguments");
}

std::string PathArgument(std::string_view command, std::string_view arguments)
{
    std::string path = Unescape(arguments);
    if (path.empty())
        throw UsageError(std::string(command) + " needs a path");
    return path;
}

std::vector<std::string_view> SplitWords(std::string_view text, std::size_t count)
{
    std::vector<std::string_view> words;
    for (std::size_t start = 0;;) {
        const std::size_t space = text.find(' ', start);
        words.push_back(text.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    bool wellFormed = words.size() == count;
    for (const auto word : words)
        wellFormed = wellFormed && !word.empty();
    if (!wellFormed)
        throw UsageError("expected " + std::to_string(count) + (count == 1 ? " word" : " words"));
    return words;
}

} // namespace Driver
