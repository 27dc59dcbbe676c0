#include "number_parse.h"

#include <cmath>
#include <cstdint>

#include "decimal_scale.h"
#include "extended_precision.h"

namespace calc {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Beyond this many fraction digits the scale is far past the extended range;
// counting on would only risk the int.
constexpr int kFractionDigitCap = 1 << 20;

constexpr int kExponentStop = 500;

// value = value * 10 + digit in extended, digit by digit. While the value is an
// integer below 2^64 every step is exact in the 64-bit significand, so those
// steps run in integers, with the very same result, and only longer digit runs
// go through extended arithmetic with its rounding at each step.
class DigitAccumulator {
public:
    void add(int digit) {
        if (exact_) {
            if (whole_ <= (UINT64_MAX - 9) / 10) {
                whole_ = whole_ * 10 + static_cast<std::uint64_t>(digit);
                return;
            }
            exact_ = false;
            extended_ = static_cast<Extended>(whole_);
        }
        extended_ = extended_ * 10 + digit;
    }
    Extended value() const { return exact_ ? static_cast<Extended>(whole_) : extended_; }

private:
    bool exact_ = true;
    std::uint64_t whole_ = 0;
    Extended extended_ = 0;
};

// The text a bench file nearly always holds, digits with at most one
// separator of one byte among them and nothing else, at most 19 digits: all of
// them exact in the integer, so the value is the one the general reading gives.
// False for any other text, which is then read the general way.
[[gnu::always_inline]] inline bool readPlainDigits(std::string_view text, char separator,
                                                   Extended& value) {
    std::uint64_t whole = 0;
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && isDigit(text[i]))
        whole = whole * 10 + static_cast<std::uint64_t>(text[i++] - '0');
    const std::size_t wholeDigits = i;
    int fractionDigits = 0;
    if (i < end && text[i] == separator) {
        ++i;
        while (i < end && isDigit(text[i])) {
            whole = whole * 10 + static_cast<std::uint64_t>(text[i++] - '0');
            ++fractionDigits;
        }
    }
    if (i != end || wholeDigits == 0 || wholeDigits + static_cast<std::size_t>(fractionDigits) > 19)
        return false;
    value = scaleByPowerOfTen(static_cast<Extended>(whole), -fractionDigits);
    return true;
}

} // namespace

Extended parseNumber(std::string_view text, const NumberFormat& format) {
    const ExtendedPrecision precision;
    return parseNumberInExtendedPrecision(text, format);
}

Extended parseNumberInExtendedPrecision(std::string_view text, const NumberFormat& format) {
    const std::string_view separator = format.decimalSeparator;
    if (Extended value; separator.size() == 1 && readPlainDigits(text, separator[0], value))
        return value;
    std::size_t i = 0;
    const std::size_t end = text.size();
    auto fail = [&]() -> Extended { throw ConversionError(text); };

    while (i < end && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    DigitAccumulator digits;
    bool mantissaSeen = false;
    while (i < end && isDigit(text[i])) {
        digits.add(text[i] - '0');
        mantissaSeen = true;
        ++i;
    }
    int fractionDigits = 0;
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        i += separator.size();
        mantissaSeen = true;
        while (i < end && isDigit(text[i])) {
            digits.add(text[i] - '0');
            if (fractionDigits < kFractionDigitCap)
                ++fractionDigits;
            ++i;
        }
    }
    Extended value = digits.value();
    if (!mantissaSeen)
        return fail();

    int exponent = 0;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool exponentNegative = false;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        while (i < end && isDigit(text[i])) {
            exponent = exponent * 10 + (text[i] - '0');
            ++i;
            if (exponent >= kExponentStop)
                break;
        }
        if (exponentNegative)
            exponent = -exponent;
    }

    while (i < end && text[i] == ' ')
        ++i;
    if (i != end)
        return fail();

    value = scaleByPowerOfTen(value, exponent - fractionDigits);
    if (!std::isfinite(value))
        return fail();
    return negative ? -value : value;
}

} // namespace calc
