#include "print.h"

#include <algorithm>
#include <optional>

#include "calc/faults.h"
#include "calc/number_parse.h"
#include "calc/number_text.h"

namespace report::print {

namespace {

std::optional<calc::Extended> valueOf(const std::string& text, const calc::NumberFormat& format) {
    if (text.empty())
        return std::nullopt;
    try {
        return calc::parseNumber(text, format);
    } catch (const calc::FloatingPointError&) {
        return std::nullopt;
    }
}

} // namespace

int comparedFigureDecimals(curve::Figure figure, int basePeDecimals, int baseMeDecimals) {
    switch (figure) {
    case curve::Figure::Peo:
        return basePeDecimals + 1;
    case curve::Figure::Meo:
        return baseMeDecimals + 1;
    case curve::Figure::beo:
        break;
    }
    return 1;
}

int decimalsOf(const std::string& text, const calc::NumberFormat& format) {
    const auto point = text.find(format.decimalSeparator);
    if (point == std::string::npos)
        return 0;
    int digits = 0;
    for (std::size_t i = point + format.decimalSeparator.size();
         i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        ++digits;
    return digits;
}

std::string withDecimals(const std::string& text, int decimals, const calc::NumberFormat& format) {
    const auto value = valueOf(text, format);
    if (!value)
        return text;
    // the 18-digit form of a text of at most 18 digits is the text's own digits,
    // so the cut rounds what the CSV says, not a binary neighbour of it
    return calc::fixedText(*value, decimals, format);
}

std::string factor(const std::string& X, const calc::NumberFormat& format) {
    return withDecimals(X, 8, format);
}

std::string uncertainty(const std::string& U, const calc::NumberFormat& format) {
    const auto value = valueOf(U, format);
    if (!value || *value == 0)
        return U;
    // where the second significant digit lies once the value is rounded to two
    const calc::DecimalDigits two = calc::roundToLength(calc::eighteenDigits(*value), 2);
    return calc::fixedText(*value, std::max(0, 2 - two.exponent), format);
}

} // namespace report::print
