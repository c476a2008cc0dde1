#pragma once

// The failures the program can meet, as exception classes. Every one carries the message the
// user reads; the error report adds the final full stop, so the messages here have none.
// Nothing in the program catches these except the application object, which reports them.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : m_message(std::move(message)) {}

    const std::string& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

    // The class's own name, as a report or a test script shows it.
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string m_message;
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
