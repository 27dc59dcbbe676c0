#pragma once
// The failures a calculation can end with. Each carries the exact message the
// user sees; the error box adds the final full stop (see errorBoxText).

#include <stdexcept>
#include <string>
#include <string_view>

namespace calc {

class FloatingPointError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A box's text that is not a number.
class ConversionError : public FloatingPointError {
public:
    explicit ConversionError(std::string_view text);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

class InvalidOperation : public FloatingPointError {
public:
    InvalidOperation() : FloatingPointError("Invalid floating point operation") {}
};

class DivisionByZero : public FloatingPointError {
public:
    DivisionByZero() : FloatingPointError("Floating point division by zero") {}
};

class Overflow : public FloatingPointError {
public:
    Overflow() : FloatingPointError("Floating point overflow") {}
};

// The text the error box shows for a failure message: a full stop is added
// when the last character sorts after "." (so "...value" gets one, "...)" not).
std::string errorBoxText(std::string_view message);

} // namespace calc
