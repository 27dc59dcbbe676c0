// Any text through the number conversion and both number texts. The first byte
// picks the decimal separator and the count of decimals; the rest is the text.
// Invariants, checked on every input:
//  - a text either converts or fails with the conversion error quoting it;
//  - the general text of a converted value converts back to within one unit
//    of its 15th significant digit;
//  - the fixed text has exactly the asked decimals and never reads "-0.00".

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "calc/number_parse.h"
#include "calc/number_text.h"

namespace {

[[noreturn]] void broken(const char* what, std::string_view text, const std::string& detail) {
    std::fprintf(stderr, "invariant broken: %s\n  input: '%.*s'\n  %s\n", what,
                 static_cast<int>(text.size()), text.data(), detail.c_str());
    std::abort();
}

// Values whose neighbours in decimal leave the extended range are not round-trippable
// by any 15-digit text; the invariant holds everywhere else.
bool roundTrippable(calc::Extended v) {
    const calc::Extended m = std::fabs(v);
    return m == 0 || (m > 1e-4900L && m < 1e4931L);
}

void checkGeneralText(calc::Extended v, std::string_view text, const calc::NumberFormat& format) {
    const std::string general = calc::generalText(v, format);
    calc::Extended back = 0;
    try {
        back = calc::parseNumber(general, format);
    } catch (const calc::ConversionError&) {
        broken("general text does not convert back", text, general);
    }
    if (v == 0) {
        if (back != 0)
            broken("zero does not come back as zero", text, general);
        return;
    }
    const int exponent = calc::eighteenDigits(v).exponent;
    const calc::Extended unit = std::pow(10.0L, static_cast<calc::Extended>(exponent - 15));
    if (std::fabs(back - v) > unit)
        broken("general text is more than one unit of the 15th digit off", text, general);
}

void checkFixedText(calc::Extended v, int decimals, std::string_view text,
                    const calc::NumberFormat& format) {
    const std::string fixed = calc::fixedText(v, decimals, format);
    const std::size_t separator = fixed.find(format.decimalSeparator);
    if (decimals == 0) {
        if (separator != std::string::npos)
            broken("fixed text with no decimals has a separator", text, fixed);
    } else {
        if (separator == std::string::npos)
            broken("fixed text has no separator", text, fixed);
        const std::string tail = fixed.substr(separator + format.decimalSeparator.size());
        if (tail.size() != static_cast<std::size_t>(decimals) ||
            tail.find_first_not_of("0123456789") != std::string::npos)
            broken("fixed text has not exactly the asked decimals", text, fixed);
    }
    if (fixed.front() == '-' && fixed.find_first_of("123456789") == std::string::npos)
        broken("fixed text is a negative zero", text, fixed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const calc::NumberFormat format{(data[0] & 0x80) ? "," : "."};
    const int decimals = data[0] % 19;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    calc::Extended v = 0;
    try {
        v = calc::parseNumber(text, format);
    } catch (const calc::ConversionError& e) {
        const std::string expected =
            "'" + std::string(text) + "' is not a valid floating point value";
        // what() stops at a NUL in the text; the carried text does not
        if (std::strcmp(e.what(), expected.c_str()) != 0 || e.text() != text)
            broken("conversion error does not quote the text", text, e.what());
        return 0;
    }
    if (!std::isfinite(v))
        broken("a converted value is not finite", text, "");

    try {
        (void)calc::storeSingle(v);
    } catch (const calc::Overflow&) {
    }
    if (roundTrippable(v))
        checkGeneralText(v, text, format);
    checkFixedText(v, decimals, text, format);
    return 0;
}
