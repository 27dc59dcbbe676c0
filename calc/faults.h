#pragma once
// The failures a calculation can end with. Each carries the exact message the
// user sees; the error box adds the final full stop (see errorBoxText). Each
// also carries its kind, so that a program can say it in its own words.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace calc {

enum class Fault : std::uint8_t {
    NotANumber,       // a box's text that is not a number (ConversionError)
    InvalidOperation, // InvalidOperation
    DivisionByZero,   // DivisionByZero
    Overflow,         // Overflow
};

// The window's message of a fault, without the error box's full stop; `text`
// is the box's text for NotANumber and is not used otherwise.
std::string faultMessage(Fault fault, std::string_view text = {});

class FloatingPointError : public std::runtime_error {
public:
    explicit FloatingPointError(Fault fault, std::string_view text = {})
        : std::runtime_error(faultMessage(fault, text)), fault_(fault) {}
    Fault fault() const { return fault_; }

private:
    Fault fault_;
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
    InvalidOperation() : FloatingPointError(Fault::InvalidOperation) {}
};

class DivisionByZero : public FloatingPointError {
public:
    DivisionByZero() : FloatingPointError(Fault::DivisionByZero) {}
};

class Overflow : public FloatingPointError {
public:
    Overflow() : FloatingPointError(Fault::Overflow) {}
};

// The text the error box shows for a failure message: a full stop is added
// when the last character sorts after "." (so "...value" gets one, "...)" not).
std::string errorBoxText(std::string_view message);

} // namespace calc
