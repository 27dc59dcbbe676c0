/*
 * Multiplies a number text by a decimal factor exactly, working on its digits rather than a binary
 * value. readDigits splits the text into sign, digit string and the power of ten of the last
 * digit, multiply scales the digits by the factor's multiplier, and the factor's exponent is added
 * to the number's. The product is then trimmed of leading and trailing zeros and printed plainly
 * by plainText, or as digits with an exponent when that would run past 30 places. For example,
 * "1.26" times {36, -1] gives "126" at -2, then "4536" at -3, then "4.536".
 */
#include "decimal_product.h"

#include <algorithm>
#include <cstddef>

namespace calc {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// As parseNumber stops reading exponent digits: a further digit fails the text.
constexpr int kExponentStop = 500;

// Past this many places a plain text would be mostly zeros.
constexpr long kPlainPlaces = 30;

// A number text read as its digits: sign, digits, and the power of ten of the last.
struct DecimalDigits {
    bool negative = false;
    std::string digits; // most significant first, leading zeros possible
    long exponent = 0;
};

// Returns nothing for text with no mantissa digit and no separator, or with anything left after
// the trailing blanks.
std::optional<DecimalDigits> readDigits(std::string_view text, std::string_view separator) {
    DecimalDigits number;
    std::size_t i = 0;
    const std::size_t end = text.size();
    while (i < end && text[i] == ' ')
        ++i;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        number.negative = text[i++] == '-';
    bool mantissaSeen = false;
    for (; i < end && isDigit(text[i]); ++i, mantissaSeen = true)
        number.digits += text[i];
    // An empty separator never matches, so such a format reads integers only.
    if (!separator.empty() && text.substr(i).starts_with(separator)) {
        i += separator.size();
        mantissaSeen = true;
        for (; i < end && isDigit(text[i]); ++i, --number.exponent)
            number.digits += text[i];
    }
    if (!mantissaSeen)
        return std::nullopt;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        int exponent = 0;
        // Stops at 500 without consuming the next digit, so a longer exponent such as "1E5000"
        // leaves a digit behind and fails at the end check.
        while (i < end && isDigit(text[i]) && exponent < kExponentStop)
            exponent = exponent * 10 + (text[i++] - '0');
        number.exponent += negativeExponent ? -exponent : exponent;
    }
    while (i < end && text[i] == ' ')
        ++i;
    if (i != end)
        return std::nullopt;
    if (number.digits.empty())
        number.digits = "0"; // a lone separator reads as 0
    return number;
}

// digits * multiplier, in place, by long multiplication from the last digit.
void multiply(std::string& digits, unsigned multiplier) {
    unsigned long long carry = 0;
    // Walks from the last digit so each carry reaches the digit to its left; carry left over is
    // prepended.
    for (std::size_t i = digits.size(); i-- > 0;) {
        const unsigned long long product =
            static_cast<unsigned long long>(digits[i] - '0') * multiplier + carry;
        digits[i] = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    for (; carry > 0; carry /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
}

std::string plainText(const std::string& digits, long exponent, std::string_view separator) {
    if (exponent >= 0)
        return digits + std::string(static_cast<std::size_t>(exponent), '0');
    const auto places = static_cast<std::size_t>(-exponent);
    std::string whole = "0", fraction = digits;
    if (digits.size() > places) {
        whole = digits.substr(0, digits.size() - places);
        fraction = digits.substr(digits.size() - places);
    } else {
        // Pads with leading zeros: digits "5" at -3 become "0.005".
        fraction.insert(0, places - digits.size(), '0');
    }
    return whole + std::string(separator) + fraction;
}

} // namespace

std::optional<std::string> multipliedText(std::string_view text, const NumberFormat& format,
                                          DecimalFactor factor) {
    std::optional<DecimalDigits> number = readDigits(text, format.decimalSeparator);
    if (!number)
        return std::nullopt;
    std::string& digits = number->digits;
    multiply(digits, factor.multiplier);
    long exponent = number->exponent + factor.exponent;
    const std::size_t first = digits.find_first_not_of('0');
    // An all-zero product prints as "0", keeping its sign, so "-0" stays "-0".
    if (first == std::string::npos) {
        digits = "0";
        exponent = 0;
    } else {
        digits.erase(0, first);
        const std::size_t last = digits.find_last_not_of('0');
        // Trailing zeros move into the exponent: "12600" at -4 becomes "12" at -1, printed "1.2".
        exponent += static_cast<long>(digits.size() - 1 - last);
        digits.erase(last + 1);
    }
    const long lowest = -static_cast<long>(digits.size());
    // With digits "126", lowest is -3, so exponent -40 falls below -33 and gives "126E-40".
    std::string product = exponent > kPlainPlaces || exponent < lowest - kPlainPlaces
                              ? digits + "E" + std::to_string(exponent)
                              : plainText(digits, exponent, format.decimalSeparator);
    return number->negative ? "-" + product : product;
}

} // namespace calc
