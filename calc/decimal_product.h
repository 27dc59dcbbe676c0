#pragma once
// A number text times an exact decimal factor, worked on the digits: a
// measured column in another unit of the same kind (g/s for kg/h) is turned
// into the text the unit of the calculation would have held, with every digit
// exact, before any of it is read as a number.

#include <optional>
#include <string>
#include <string_view>

#include "number_format.h"

namespace calc {

// A factor multiplier * 10^exponent: 3.6 is {36, -1}, 1/1000 is {1, -3}.
struct DecimalFactor {
    unsigned multiplier = 1;
    int exponent = 0;
};

// `text` times `factor`, for a text parseNumber reads (blanks around, a sign,
// digits with the format's separator, an exponent): the product as plain digits
// with that separator, without the zeros that say nothing (1.26, not 1.2600;
// -0 stays -0); beyond 30 places either side, as digits and an exponent
// ("126E-40"). Nothing for a text parseNumber does not read (a blank, a word):
// its row fails on the text as written.
std::optional<std::string> multipliedText(std::string_view text, const NumberFormat& format,
                                          DecimalFactor factor);

} // namespace calc
