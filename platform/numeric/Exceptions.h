#pragma once

// The failures the program can meet, as exception classes. Every one carries the message the
// user reads; the error report adds the final full stop, so the messages here have none.
// Nothing in the program catches these except the application object, which reports them.

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}
    // A message that quotes a text it did not write, what the user typed: the message's own words
    // before and after it. The report tells the quoted text from the words (a screen reader
    // reads the words in their language, the text as it is).
    Exception(std::string_view before, std::string_view quoted, std::string_view after)
        : m_message(std::string(before).append(quoted).append(after))
        , m_quotedStart(before.size())
        , m_quotedLength(quoted.size())
    {
    }

    const std::string& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }
    // Where the quoted text stands in the message, in bytes; a length of 0 where it quotes none.
    std::size_t QuotedStart() const noexcept { return m_quotedStart; }
    std::size_t QuotedLength() const noexcept { return m_quotedLength; }

    // The class's own name, as a report or a test script shows it.
    virtual const char* ClassName() const noexcept { return "Exception"; }
    // The language of the message's own words. The program's own failures, the arithmetic's and
    // the conversions', are written in English; a class whose messages are Russian says so.
    virtual const char* Language() const noexcept { return "en"; }

private:
    std::string m_message;
    std::size_t m_quotedStart = 0;
    std::size_t m_quotedLength = 0;
};

// A text that is not a number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
    const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

// A result too large for its destination: a double, or the extended format itself.
class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
    const char* ClassName() const noexcept override { return "EOverflow"; }
};

// An operation without a meaningful result: a NaN from numbers, or an integer conversion out of
// range.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
    const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

// The silent failure: it ends a command like any other, but the report does not show it.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
    const char* ClassName() const noexcept override { return "EAbort"; }
};
