// Errors that reach the user.
//
// Every failure of the program is an exception whose message is the exact
// text the user sees (the window's error dialog and the command-line
// companion add nothing but a final period). The runtime's texts are
// English; the program's own checks speak German.
#pragma once

#include <memory>
#include <new>
#include <stdexcept>
#include <string>

// A message as the user reads it: with a period appended unless it is empty
// or already ends with one.
inline std::string WithFinalPeriod(std::string message)
{
    if (!message.empty() && message.back() != '.')
        message += '.';
    return message;
}

// Base of all errors the program reports; `what()` is the message, and
// `Message()` the whole of it, also past a NUL character (a field's text
// may hold one) where `what()` stops.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message), Message_(std::make_shared<const std::string>(message))
    {
    }

    const std::string& Message() const noexcept { return *Message_; }

private:
    // Shared, so that copying the exception cannot fail.
    std::shared_ptr<const std::string> Message_;
};

// A negative size for an array (`RunCount` or `AlbumSize`).
class ERangeError : public Exception {
public:
    ERangeError() : Exception("Range check error") {}
};

// Storage that cannot be had.
class EOutOfMemory : public Exception {
public:
    EOutOfMemory() : Exception("Out of memory") {}
};

// Runs `computation`; storage that it cannot have (the runtime's
// bad_alloc, or a size beyond what a container can hold) is the program's
// own "Out of memory".
template <typename Computation>
auto WithMemoryErrors(Computation&& computation)
{
    try {
        return computation();
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    } catch (const std::length_error&) {
        throw EOutOfMemory();
    }
}

// 0 / 0 in floating point: an error, never a not-a-number result.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

// x / 0 with x not 0 in floating point: an error, never an infinite result.
class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

// A whole number that would pass the largest value of its type.
class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception("Arithmetic overflow") {}
};

// A packet size that can never complete a run.
class EPacketSizeError : public Exception {
public:
    using Exception::Exception;
};

// A text that is not a whole number in one of the accepted forms.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
