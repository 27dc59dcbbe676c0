#include "number_parse.h"

#include <cmath>

#include "decimal_scale.h"

namespace calc {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Beyond this many fraction digits the scale is far past the extended range;
// counting on would only risk the int.
constexpr int kFractionDigitCap = 1 << 20;

constexpr int kExponentStop = 500;

} // namespace

Extended parseNumber(std::string_view text, const NumberFormat& format) {
    const std::string_view separator = format.decimalSeparator;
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

    Extended value = 0;
    bool mantissaSeen = false;
    while (i < end && isDigit(text[i])) {
        value = value * 10 + (text[i] - '0');
        mantissaSeen = true;
        ++i;
    }
    int fractionDigits = 0;
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        i += separator.size();
        mantissaSeen = true;
        while (i < end && isDigit(text[i])) {
            value = value * 10 + (text[i] - '0');
            if (fractionDigits < kFractionDigitCap)
                ++fractionDigits;
            ++i;
        }
    }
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
