#pragma once

#include <array>
#include <string>
#include <string_view>

#include "extended.h"
#include "number_format.h"

namespace calc {

// A magnitude as decimal digits: 0.d1d2...dk x 10^exponent, d1 != 0.
// No digits means zero (and zero has no sign).
struct DecimalDigits {
    bool negative = false;
    int exponent = 0;
    int count = 0;
    std::array<char, 18> digits{};

    std::string_view view() const { return {digits.data(), static_cast<std::size_t>(count)}; }
};

// The 18-digit decimal form: the magnitude scaled to an 18-digit integer and
// rounded to nearest (ties to even); a 19-digit result is divided by ten and
// rounded again.
DecimalDigits eighteenDigits(Extended value);

// The second rounding: keep `keptLength` digits (at most 18), half up at the
// cut, then drop trailing zeros. A negative length leaves zero.
DecimalDigits roundToLength(DecimalDigits form, int keptLength);

// Plain decimal integer, with a minus sign only when negative (the exponent
// of an E-form text).
void appendInteger(std::string& text, int n);

// At most 15 significant digits; fixed notation for exponents -3..15,
// otherwise d.dddE-n / d.dddEn.
std::string generalText(Extended value, const NumberFormat& format);
// The same into `text`, whose storage is reused (a batch writes millions of them).
void generalText(Extended value, const NumberFormat& format, std::string& text);

// Exactly `decimals` decimals, never more than 18 significant digits rounded;
// a value that rounds to all zeros is written without a sign.
std::string fixedText(Extended value, int decimals, const NumberFormat& format);

} // namespace calc
